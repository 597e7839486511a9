// The program started on a pseudo-terminal of its own.

#include "platform/interpreter/pty_child.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace vk {
namespace {

// True when `child` has ended within `limit`.
bool EndsWithin(PtyChild& child, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (child.Ended()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Nothing here has job control to continue a stopped interpreter, and the
// program would wait for it for ever: it is continued at once.
TEST(PtyChildTest, StoppedChildIsContinuedSoItsRunEnds) {
  PtyChild child("/bin/sh", {"-c", "kill -STOP $$; exit 0"}, 25, 80);
  EXPECT_TRUE(EndsWithin(child, std::chrono::seconds(3)));
}

}  // namespace
}  // namespace vk
