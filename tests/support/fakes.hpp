#pragma once

// Fakes for the host seams, so every screen and action runs in a unit test.

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "actions/command_interpreter.hpp"
#include "actions/direct_operations.hpp"
#include "console/console.hpp"
#include "console/host.hpp"
#include "console/sound.hpp"

namespace vk::test {

// A clock that only moves when the program waits. Wall time starts at `start`
// and advances with the monotonic time.
class FakeClock : public HostClock {
 public:
  explicit FakeClock(LocalTime start = {1996, 3, 7, 10, 0, 0, 0});
  LocalTime Now() override;
  Duration Monotonic() override { return now_; }
  void SleepFor(Duration d) override;
  void Advance(Duration d) { SleepFor(d); }
  void SetWallTime(LocalTime start);  // wall time now; monotonic keeps running

 private:
  Duration now_{0};
  Duration wall_origin_{0};  // wall time (seconds since 0000-03-01 style epoch) at now_ = 0
};

// Scripted keys. Each key becomes available `delay` after the previous one was
// taken (or after the start). A wait without limit on an empty script ends the
// test with a clear failure instead of hanging; so does more than `idle_limit`
// of waiting on an empty script.
class ScriptedKeys : public KeySource {
 public:
  explicit ScriptedKeys(FakeClock& clock) : clock_(clock) {}
  ScriptedKeys& Type(const std::string& text);  // one key per character
  ScriptedKeys& Press(const std::string& key);  // one key text
  ScriptedKeys& Extended(int scan_code);        // NUL + scan code
  ScriptedKeys& Enter() { return Press("\r"); }
  ScriptedKeys& Esc() { return Press("\x1b"); }
  ScriptedKeys& Line(const std::string& text) { return Type(text).Enter(); }
  ScriptedKeys& After(Duration delay);  // delay before the next key
  // The next key shows only after `looks` looks that do not wait (a program
  // polling while it runs, which moves no clock).
  ScriptedKeys& AfterLooks(int looks);
  ScriptedKeys& After(double seconds) {
    return After(std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds)));
  }
  bool Empty() const { return script_.empty(); }
  std::size_t Remaining() const { return script_.size(); }
  std::string ReadKey(Duration timeout) override;
  // The source first, as soon as it is ready; else the next scripted key
  // when it is due. With the script empty only the source ends the wait, in
  // real time (a child's output or end), up to `source_limit`.
  std::string ReadKeyOr(const WaitSource& also) override;
  Duration idle_limit = std::chrono::hours(48);
  Duration source_limit = std::chrono::seconds(20);

 private:
  struct Entry {
    std::string key;
    Duration delay{0};
    int looks = 0;
  };
  FakeClock& clock_;
  std::deque<Entry> script_;
  Duration next_delay_{0};
  int next_looks_ = 0;
  Duration taken_at_{0};
  Duration idle_{0};
};

// Hands on scripted keys and keeps the console's screen as it stood when each
// one was taken, that is with the effect of all the keys before it.
class ObservedKeys : public KeySource {
 public:
  explicit ObservedKeys(ScriptedKeys& script) : script_(script) {}
  std::string ReadKey(Duration timeout) override {
    ++reads;
    std::string key = script_.ReadKey(timeout);
    if (!key.empty() && console != nullptr) seen.push_back(console->GetScreen());
    return key;
  }
  std::string ReadKeyOr(const WaitSource& also) override {
    ++reads;
    std::string key = script_.ReadKeyOr(also);
    if (!key.empty() && console != nullptr) seen.push_back(console->GetScreen());
    return key;
  }
  const Console* console = nullptr;
  std::vector<Screen> seen;
  int reads = 0;  // every look at the keyboard, a wakeup of the program

 private:
  ScriptedKeys& script_;
};

// Counts presents, bells and the ways the program left its picture; keeps the
// last screen shown.
class RecordingDisplay : public Display {
 public:
  void Present(const Screen& screen) override {
    last = screen;
    ++presents;
  }
  void Bell() override { ++bells; }
  void LeaveBelow() override { ++left_below; }
  void HoldPicture() override {
    held = last;
    ++holds;
  }
  Screen last;
  Screen held;  // the screen shown when the picture was last held
  int presents = 0;
  int bells = 0;
  int left_below = 0;
  int holds = 0;
};

// Records each command line handed over, in order; optionally prints a canned
// output line on the console for each, as an interpreter's output would appear.
class RecordingInterpreter : public CommandInterpreter {
 public:
  void Run(const std::string& line, Console& console) override;
  std::vector<std::string> lines;
  std::string output;  // printed with PrintLine for each Run when not empty
};

// Records each rename asked for, as host paths, and answers `answer` (no
// error by default) without touching the disk.
class RecordingRenamer : public PathRenamer {
 public:
  std::error_code Rename(const std::filesystem::path& from,
                         const std::filesystem::path& to) override {
    renames.push_back({from.native(), to.native()});
    return answer;
  }
  struct Asked {
    std::string from, to;
    friend bool operator==(const Asked&, const Asked&) = default;
  };
  std::vector<Asked> renames;
  std::error_code answer;
};

// Records the sound entries queued, in order.
class RecordingSink : public AudioSink {
 public:
  void Play(const SoundEntry& entry) override { entries.push_back(entry); }
  std::vector<SoundEntry> entries;
};

// A console on fakes, for tests: keys, clock and display together.
struct ConsoleFixture {
  FakeClock clock;
  ScriptedKeys keys{clock};
  RecordingDisplay display;
  Console console{keys, display, clock};
};

// Row `row` of the screen as UTF-8 text (width cells, code page 437 glyphs).
std::string RowText(const Screen& screen, int row);
// Columns first..last (inclusive) of a row as UTF-8.
std::string RowText(const Screen& screen, int row, int first, int last);
// The whole screen, rows joined by newlines.
std::string ScreenText(const Screen& screen);
inline int ForegroundAt(const Screen& s, int row, int col) {
  return CellForeground(s.At(row, col));
}
inline int BackgroundAt(const Screen& s, int row, int col) {
  return CellBackground(s.At(row, col));
}
inline bool BlinkingAt(const Screen& s, int row, int col) {
  return CellBlinking(s.At(row, col));
}

}  // namespace vk::test
