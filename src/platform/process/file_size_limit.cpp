#include "platform/process/file_size_limit.hpp"

#include <signal.h>

namespace vk {

namespace {

// A handler rather than SIG_IGN: an ignored signal stays ignored across exec,
// a caught one is reset to its default there.
void IgnoreFileSizeSignal(int) {}

}  // namespace

void LetFileSizeLimitFailWrites() {
  struct sigaction action {};
  action.sa_handler = IgnoreFileSizeSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGXFSZ, &action, nullptr);
}

}  // namespace vk
