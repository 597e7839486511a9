#pragma once

// The seams between the console and the host. The console declares them; the
// platform layer implements them and tests use fakes (tests/support).

#include <chrono>
#include <span>
#include <string>

#include "console/screen.hpp"

namespace vk {

using Duration = std::chrono::nanoseconds;
// A negative timeout waits without limit.
inline constexpr Duration kForever{-1};

// Something a key wait watches beside the keyboard: while a command runs,
// its child's output and its end. The platform makes it; the console only
// hands it to its KeySource, which waits on the keyboard and on it at once.
class WaitSource {
 public:
  virtual ~WaitSource() = default;
  // The host's handles (descriptors) of the source: it is ready when one of
  // them has something to read.
  virtual std::span<const int> Handles() const = 0;
  // Handles it is also ready on when one of them can take bytes (a pipe
  // the program feeds a child's input through).
  virtual std::span<const int> WriteHandles() const { return {}; }
};

// Keys as the console hands them on: one character for an ordinary key, or
// NUL followed by the PC scan code for an extended key.
class KeySource {
 public:
  virtual ~KeySource() = default;
  // The next key text, or empty when none arrives within `timeout` (zero polls).
  virtual std::string ReadKey(Duration timeout) = 0;
  // The next key text, waiting without limit for it or for `also` to be
  // ready (then empty). A source that cannot watch `also` waits for a key.
  virtual std::string ReadKeyOr(const WaitSource& also) {
    (void)also;
    return ReadKey(kForever);
  }
  // A key can be read without waiting (typed ahead, the rest of a paste).
  // Does not consume it; a source that cannot tell says no.
  virtual bool KeyPending() { return false; }
};

class Display {
 public:
  virtual ~Display() = default;
  // Shows the screen as it now is; only the difference reaches the device.
  virtual void Present(const Screen& screen) = 0;
  // Rings the bell once.
  virtual void Bell() = 0;
  // The program ends with the picture standing: the device's cursor goes to
  // the start of a new line below it, so what comes next does not cover it.
  virtual void LeaveBelow() {}
  // The program ends on this picture, which is there to be read (the closing
  // screen): a terminal keeps it after the program by itself; a window of the
  // program's own holds it until the user dismisses it.
  virtual void HoldPicture() {}
};

struct LocalTime {
  int year = 1996;  // four digits
  int month = 1;    // 1-12
  int day = 1;      // 1-31
  int hour = 0;     // 0-23
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

class HostClock {
 public:
  virtual ~HostClock() = default;
  virtual LocalTime Now() = 0;          // local wall time
  virtual Duration Monotonic() = 0;     // never goes back; pauses and sound run on it
  virtual void SleepFor(Duration) = 0;  // a fake clock advances instead of sleeping
};

}  // namespace vk
