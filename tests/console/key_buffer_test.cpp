// The console's key buffer against the host: flushes while keys are still
// waiting, and the keys set aside while a command's child takes the keyboard.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "console/console.hpp"
#include "support/fakes.hpp"

namespace vk::test {
namespace {

using std::chrono::milliseconds;

// A backlog of keys all waiting at once, as a paste or keys typed ahead of
// a busy program arrive; taking one costs `per_key` of the clock.
class Backlog : public KeySource {
 public:
  Backlog(FakeClock& clock, std::string keys, Duration per_key)
      : clock_(clock), keys_(std::move(keys)), per_key_(per_key) {}
  std::string ReadKey(Duration timeout) override {
    if (next_ == keys_.size()) {
      clock_.Advance(timeout < Duration::zero() ? milliseconds(100) : timeout);
      return {};
    }
    clock_.Advance(per_key_);
    return std::string(1, keys_[next_++]);
  }
  bool KeyPending() override { return next_ < keys_.size(); }

 private:
  FakeClock& clock_;
  std::string keys_;
  std::size_t next_ = 0;
  Duration per_key_;
};

TEST(KeyBufferTest, WhileKeysWaitTheScreenIsShownNowAndThenAndWhenTheyStopAtOnce) {
  FakeClock clock;
  Backlog keys(clock, std::string(2000, 'p') + "\r", milliseconds(1));
  RecordingDisplay display;
  Console console(keys, display, clock);
  console.MoveCursor(3, 1);
  EXPECT_EQ(console.ReadLine("> "), std::string(255, 'p'));  // the editor holds 255
  // 2001 keys a millisecond apart: a flush every 16 ms at most, not one a key.
  EXPECT_GE(display.presents, 2001 / 17);
  EXPECT_LE(display.presents, 2001 / 16 + 2);
  // The wait that finds no key shows the screen as it stands.
  console.WaitForKey(milliseconds(500));
  EXPECT_EQ(ScreenText(display.last), ScreenText(console.GetScreen()));
  EXPECT_EQ(RowText(display.last, 3, 1, 4), "> pp");
}

TEST(KeyBufferTest, KeysSetAsideComeBackFirstInLine) {
  ConsoleFixture f;
  f.keys.Type("ab").After(1.0).Type("c");
  f.console.SetWaitingKeysAside();
  EXPECT_EQ(f.console.PollKey(), "") << "the keys typed before are aside";
  ASSERT_TRUE(f.console.WaitForKey(milliseconds(2000)));
  EXPECT_EQ(f.console.PollKey(), "c") << "a key typed after is there";
  f.keys.After(1.0).Type("d");
  ASSERT_TRUE(f.console.WaitForKey(milliseconds(2000)));
  f.console.PutBackKeysSetAside();
  EXPECT_EQ(f.console.PollKey(), "a");
  EXPECT_EQ(f.console.PollKey(), "b");
  EXPECT_EQ(f.console.PollKey(), "d") << "one not taken stays, after them";
  EXPECT_EQ(f.console.PollKey(), "");
}

}  // namespace
}  // namespace vk::test
