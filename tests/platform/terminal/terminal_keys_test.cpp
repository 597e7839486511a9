#include "platform/terminal/terminal_keys.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>

#include "console/keys.hpp"
#include "platform/terminal/terminfo.hpp"

namespace vk {
namespace {

using namespace std::chrono_literals;

// Keys read from a pipe standing in for the terminal, with a second pipe for
// the wake-ups.
class TerminalKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::pipe2(input_, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(wake_, O_CLOEXEC | O_NONBLOCK), 0);
  }
  void TearDown() override {
    for (int fd : {input_[0], input_[1], wake_[0], wake_[1]})
      if (fd >= 0) ::close(fd);
  }
  // Unless a test says otherwise, every look asks the pipe.
  TerminalKeys MakeKeys(Duration escape_delay = TerminalKeys::kEscapeDelay,
                        Duration look_interval = Duration::zero()) {
    return TerminalKeys(
        input_[0], wake_[0], Terminfo{},
        [this] {
          char byte;
          while (::read(wake_[0], &byte, 1) > 0) ++wakes_;
        },
        escape_delay, look_interval);
  }
  void Send(std::string_view bytes) {
    ASSERT_EQ(::write(input_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void WakeUp() { ASSERT_EQ(::write(wake_[1], "x", 1), 1); }

  int input_[2] = {-1, -1};
  int wake_[2] = {-1, -1};
  int wakes_ = 0;
};

TEST_F(TerminalKeysTest, PollReturnsAtOnceAndKeysComeInOrder) {
  TerminalKeys keys = MakeKeys();
  EXPECT_EQ(keys.ReadKey(0ms), "");
  Send("a\x1b[Bz");
  EXPECT_EQ(keys.ReadKey(0ms), "a");
  EXPECT_EQ(keys.ReadKey(0ms), ExtendedKey(80));
  EXPECT_EQ(keys.ReadKey(kForever), "z");
  EXPECT_EQ(keys.ReadKey(10ms), "");
}

// Long output looks for Ctrl-C at every line: a look soon after one that
// found nothing answers by itself; a wait, or a look once the interval is
// over, asks the terminal, and keys already read never wait for it.
TEST_F(TerminalKeysTest, LooksSoonAfterAnEmptyOneDoNotAskTheTerminal) {
  TerminalKeys quiet = MakeKeys(TerminalKeys::kEscapeDelay, /*look_interval=*/10s);
  EXPECT_EQ(quiet.ReadKey(0ms), "");
  Send("ab");
  EXPECT_EQ(quiet.ReadKey(0ms), "") << "within the interval";
  EXPECT_EQ(quiet.ReadKey(kForever), "a") << "a wait asks at once";
  EXPECT_EQ(quiet.ReadKey(0ms), "b") << "read already";
  Send("\x1b[");
  EXPECT_EQ(quiet.ReadKey(0ms), "") << "the look after a wait asks, and holds the sequence";
  Send("D");
  EXPECT_EQ(quiet.ReadKey(0ms), ExtendedKey(75)) << "a sequence begun is completed at once";

  TerminalKeys brief = MakeKeys(TerminalKeys::kEscapeDelay, /*look_interval=*/1ms);
  EXPECT_EQ(brief.ReadKey(0ms), "");
  Send("c");
  std::this_thread::sleep_for(5ms);
  EXPECT_EQ(brief.ReadKey(0ms), "c") << "the interval is over";
}

TEST_F(TerminalKeysTest, LongBacklogOfKeysIsDeliveredWhole) {
  // Arrow keys held down while the program was busy: the reads split
  // sequences, and every key must still come out, in order.
  TerminalKeys keys = MakeKeys();
  std::string backlog;
  for (int i = 0; i < 300; ++i) backlog += i % 2 == 0 ? "\x1b[B" : "\x1b[1;5D";
  backlog += "z";
  Send(backlog);
  for (int i = 0; i < 300; ++i)
    ASSERT_EQ(keys.ReadKey(0ms), ExtendedKey(i % 2 == 0 ? scan::kDown : scan::kCtrlLeft)) << i;
  EXPECT_EQ(keys.ReadKey(0ms), "z");
  EXPECT_EQ(keys.ReadKey(0ms), "");
}

// Keys held down while the program was busy for longer than the Esc delay:
// an ESC at the end of one read is the start of the next key, because more
// was already waiting (100 Down keys once came out as Esc, '[' and 'B').
TEST_F(TerminalKeysTest, BacklogTakenLateIsNotSplitIntoEscAndLetters) {
  TerminalKeys keys = MakeKeys(/*escape_delay=*/1ms);
  std::string backlog;
  for (int i = 0; i < 3000; ++i) backlog += "\x1b[B";
  Send(backlog);
  for (int i = 0; i < 3000; ++i) {
    ASSERT_EQ(keys.ReadKey(0ms), ExtendedKey(scan::kDown)) << i;
    // Handling a key takes longer than the delay.
    if (i % 500 == 0) std::this_thread::sleep_for(5ms);
  }
  EXPECT_EQ(keys.ReadKey(0ms), "");
}

TEST_F(TerminalKeysTest, LoneEscIsTakenAsEscWithoutAnotherKey) {
  TerminalKeys keys = MakeKeys();
  Send("\x1b");
  EXPECT_EQ(keys.ReadKey(kForever), std::string(1, kEsc));
}

TEST_F(TerminalKeysTest, SequenceArrivingInPiecesWithinTheDelayIsOneKey) {
  TerminalKeys keys = MakeKeys(/*escape_delay=*/10s);
  Send("\x1b[");
  EXPECT_EQ(keys.ReadKey(0ms), "") << "an unfinished sequence is held, not given out";
  Send("D");
  EXPECT_EQ(keys.ReadKey(0ms), ExtendedKey(75));
}

TEST_F(TerminalKeysTest, WakeUpRepaintsAndTheWaitGoesOn) {
  TerminalKeys keys = MakeKeys();
  WakeUp();
  EXPECT_EQ(keys.ReadKey(30ms), "");
  EXPECT_EQ(wakes_, 1);
  WakeUp();
  Send("q");
  EXPECT_EQ(keys.ReadKey(kForever), "q");
  EXPECT_EQ(wakes_, 2);
}

// A further source in the same wait: its readiness ends the wait without a
// key; a key that comes first is taken.
class PipeSource : public WaitSource {
 public:
  PipeSource() { EXPECT_EQ(::pipe2(fds_.data(), O_CLOEXEC), 0); }
  ~PipeSource() override {
    for (int fd : fds_) ::close(fd);
  }
  std::span<const int> Handles() const override { return {fds_.data(), 1}; }
  void Ready() { ASSERT_EQ(::write(fds_[1], "x", 1), 1); }

 private:
  std::array<int, 2> fds_{-1, -1};
};

TEST_F(TerminalKeysTest, WaitWithAFurtherSourceEndsWhenEitherIsReady) {
  TerminalKeys keys = MakeKeys();
  PipeSource source;
  Send("k");
  EXPECT_EQ(keys.ReadKeyOr(source), "k");
  source.Ready();
  EXPECT_EQ(keys.ReadKeyOr(source), "");
  Send("\x1b[A");
  EXPECT_EQ(keys.ReadKeyOr(source), ExtendedKey(scan::kUp)) << "a key waiting comes first";
  // A lone Esc still resolves while the source stays ready.
  Send("\x1b");
  EXPECT_EQ(keys.ReadKeyOr(source), "");
  EXPECT_EQ(keys.ReadKey(kForever), std::string(1, kEsc));
}

TEST_F(TerminalKeysTest, ClosedTerminalIsAFailureNotAnEndlessStreamOfNothing) {
  TerminalKeys keys = MakeKeys();
  ::close(input_[1]);
  input_[1] = -1;
  EXPECT_THROW(keys.ReadKey(kForever), std::runtime_error);
}

}  // namespace
}  // namespace vk
