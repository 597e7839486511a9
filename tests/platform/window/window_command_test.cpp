#include <gtest/gtest.h>

#include <cstdlib>

#include "console/console.hpp"
#include "platform/interpreter/comspec_interpreter.hpp"
#include "platform/terminal/system_clock.hpp"
#include "support/fakes.hpp"
#include "window_support.hpp"

namespace vk::test {
namespace {

// A command item in the window: the child's terminal is emulated into the
// console as on the terminal, and the window shows the console.
TEST(WindowCommand, TheChildsOutputLandsInTheWindow) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("COMSPEC", VK_FAKE_COMSPEC, 1);
  SdlWindow window;
  SystemClock clock;
  Console console(window, window, clock);
  ComspecInterpreter interpreter;
  console.ClearScreen();
  console.PrintLine("Before");
  interpreter.Run("colour", console);
  console.Flush();
  const Screen& screen = console.GetScreen();
  EXPECT_EQ(RowText(screen, 4, 1, 9), "RED plain");
  EXPECT_EQ(ForegroundAt(screen, 4, 1), 4);  // red
  EXPECT_EQ(BackgroundAt(screen, 4, 1), 1);  // on blue
  Image actual;
  actual.pixels = window.ReadPixels(actual.width, actual.height);
  const BlinkPhase phase = BlinkPhaseAt(std::chrono::steady_clock::now().time_since_epoch());
  EXPECT_TRUE(
      SameImage(ExpectedWindow(screen, {true, phase.cursor_shown}, actual.width, actual.height),
                actual) ||
      SameImage(ExpectedWindow(screen, {true, !phase.cursor_shown}, actual.width, actual.height),
                actual));
}

}  // namespace
}  // namespace vk::test
