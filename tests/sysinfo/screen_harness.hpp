#pragma once

// Runs an information screen on a console of fakes and keeps the screen as it
// stood at each key the screen took.

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "machine/model_machine.hpp"
#include "machine/profile_machine.hpp"
#include "support/fakes.hpp"

namespace vk::test {

using ScreenFunction = void (*)(Console&, Machine&);

class ScreenHarness {
 public:
  ScreenHarness() { keys.console = &console; }

  // Runs `screen` with `presses` keys waiting; the screens at each key.
  const std::vector<Screen>& Run(ScreenFunction screen, Machine& machine, int presses = 1) {
    for (int i = 0; i < presses; ++i) script.Type("x");
    screen(console, machine);
    return keys.seen;
  }
  // The screen shown at the first key.
  const Screen& RunOnce(ScreenFunction screen, Machine& machine) {
    return Run(screen, machine).front();
  }

  FakeClock clock;
  ScriptedKeys script{clock};
  ObservedKeys keys{script};
  RecordingDisplay display;
  Console console{keys, display, clock};
};

// The shipped profile `file` (a name under profiles/).
inline PcModel Profile(const std::string& file) {
  std::ifstream in(std::string(VK_PROFILE_DIR) + "/" + file, std::ios::binary);
  return ParseProfile(std::string(std::istreambuf_iterator<char>(in), {}));
}

// `length` cells of `row` from `column`, as UTF-8.
inline std::string Cells(const Screen& s, int row, int column, int length) {
  return RowText(s, row, column, column + length - 1);
}

}  // namespace vk::test
