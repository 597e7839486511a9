#pragma once

// A console on fakes with the menu picture drawn, for running command actions:
// the keys note the screen at every Enter (so each prompt's row shows), and
// the interpreter notes where and when each line was handed over.

#include <chrono>
#include <string>
#include <vector>

#include "actions/action_tables.hpp"
#include "actions/command_runner.hpp"
#include "console/console.hpp"
#include "support/fakes.hpp"

namespace vk::test {

inline constexpr std::uint8_t kMenuFill = 176;  // the menu picture's background character
inline const std::string kMenuFillText = "\u2591";

inline double Seconds(Duration d) {
  return std::chrono::duration<double>(d).count();
}

// The screen as it stood when an answer's Enter was read.
struct Entered {
  int row;
  Screen screen;
};

class PromptWatchingKeys : public ScriptedKeys {
 public:
  using ScriptedKeys::ScriptedKeys;
  std::string ReadKey(Duration timeout) override {
    std::string key = ScriptedKeys::ReadKey(timeout);
    if (key == "\r" && console != nullptr) {
      entered.push_back({console->CursorRow(), console->GetScreen()});
    }
    return key;
  }
  const Console* console = nullptr;
  std::vector<Entered> entered;
};

struct HandedOver {
  std::string line;
  int row;
  double seconds;  // on the fake clock, from the start of the action
  bool menu_visible;
};

// Records each line, then prints "(out)" as a command's output would appear.
class WatchingInterpreter : public RecordingInterpreter {
 public:
  explicit WatchingInterpreter(FakeClock& clock) : clock_(clock) { output = "(out)"; }
  void Run(const std::string& line, Console& console) override {
    const bool menu_visible = console.GetScreen().At(kRows, kMaxColumns).code == kMenuFill;
    runs.push_back({line, console.CursorRow(), Seconds(clock_.Monotonic()), menu_visible});
    RecordingInterpreter::Run(line, console);
    screen_after_last = console.GetScreen();
  }
  std::vector<HandedOver> runs;
  Screen screen_after_last;

 private:
  FakeClock& clock_;
};

// The command action of `code` from whichever table holds it, or nullptr.
inline const CommandAction* FindAction(int code) {
  for (const ActionTable* table : ActionTables()) {
    for (const CommandAction& action : *table) {
      if (action.code == code) return &action;
    }
  }
  return nullptr;
}

// Runs the command action of `code` through `interpreter` and `renamer`;
// false when no table holds one.
inline bool RunItem(int code, Console& console, CommandInterpreter& interpreter,
                    PathRenamer& renamer) {
  const CommandAction* action = FindAction(code);
  if (action == nullptr) return false;
  CommandRunner(console, interpreter, renamer).Perform(action->steps);
  return true;
}

struct ActionHarness {
  ActionHarness() {
    keys.console = &console;
    // The menu picture: every cell the fill character, yellow on blue; the
    // cursor where the menu engine's drawing left it.
    console.SetColours(14, 1);
    console.ClearScreen();
    for (int row = 1; row <= kRows; ++row) {
      console.MoveCursor(row, 1);
      console.PrintText(std::string(kMaxColumns, static_cast<char>(kMenuFill)));
    }
    console.MoveCursor(12, 1);
    menu_picture = console.GetScreen();
  }
  // Runs the command action of `code` from whichever table holds it; false
  // when none does.
  bool Run(int code) { return RunItem(code, console, interpreter, renamer); }
  const Screen& screen() const { return console.GetScreen(); }

  FakeClock clock;
  PromptWatchingKeys keys{clock};
  RecordingDisplay display;
  Console console{keys, display, clock};
  WatchingInterpreter interpreter{clock};
  RecordingRenamer renamer;
  Screen menu_picture;
};

}  // namespace vk::test
