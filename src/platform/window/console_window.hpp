#pragma once

// The launcher's view of the window front end, free of SDL's headers.

#include <memory>

#include "console/host.hpp"

namespace vk {

// Thrown out of ReadKey when the user closes the window: the program ends as
// Esc at the menu ends it. Not a std::exception, so that no action's failure
// handling stops it on its way to main().
struct WindowClosed {};

// The console's keyboard and screen in a window of its own.
class ConsoleWindow : public Display, public KeySource {
 public:
  // Pictures put on the window so far (a blink turn counts as one).
  virtual int FramesDrawn() const = 0;
};

// Opens the window (shown at the first picture). Throws std::runtime_error,
// saying why, when SDL2 or a display cannot be had.
std::unique_ptr<ConsoleWindow> OpenConsoleWindow();

// The environment names a display a window could open on (X11 or Wayland).
bool DisplayNamed();

enum class FrontEnd { kTerminal, kWindow, kNeither };
// Where the program runs: in a window when one is asked for, or when standard
// input is not a terminal and a display is named (started from a desktop);
// else on the terminal, if standard input is one or the process has a
// controlling terminal; else neither.
FrontEnd ChooseFrontEnd(bool window_asked);

}  // namespace vk
