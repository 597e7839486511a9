#include <gtest/gtest.h>

#include <chrono>

#include "app/app_fixture.hpp"
#include "platform/window/window_picture.hpp"
#include "window_support.hpp"

namespace vk::test {
namespace {

using std::chrono::microseconds;

double Microseconds(Duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

// Worked out by hand: a frame of the 720x400 text modes is 900 x 449 dots of
// 28.322 MHz, 14.26806 ms; the cursor turns every 8 frames (114.1445 ms) and
// blinking characters every 16 (228.2890 ms).
TEST(BlinkTimers, TurnAtTheVgaRates) {
  struct Case {
    microseconds at;
    BlinkPhase phase;
  };
  const Case cases[] = {
      {microseconds(0), {true, true}},           {microseconds(114143), {true, true}},
      {microseconds(114145), {true, false}},     {microseconds(228288), {true, false}},
      {microseconds(228290), {false, true}},     {microseconds(342434), {false, false}},
      {microseconds(456577), {false, false}},    {microseconds(456579), {true, true}},
      {microseconds(3600000000), {false, true}},  // frame 252,311: turns 31,538 and 15,769
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.count() << " us");
    EXPECT_EQ(BlinkPhaseAt(c.at), c.phase);
  }
  EXPECT_NEAR(Microseconds(NextBlinkTurn({}, true)), 114144.5, 1.0);
  EXPECT_NEAR(Microseconds(NextBlinkTurn({}, false)), 228289.0, 1.0);
  EXPECT_NEAR(Microseconds(NextBlinkTurn(microseconds(114145), true)), 228289.0, 1.0);
}

Screen Menu(double highlight = 2) {
  MenuFixture menu;
  menu.settings.HighLiteColor = highlight;
  menu.keys.After(0.1).Esc();
  menu.Pick();
  return menu.console.GetScreen();
}

// What the blink timers must wake the window for.
TEST(BlinkTimers, WakeOnlyForWhatTheScreenShows) {
  struct Case {
    const char* what;
    Screen screen;
    bool blinking, cursor;
  };
  Screen quiet = Menu();
  quiet.cursor_visible = false;
  Screen graphics;
  graphics.mode = ScreenMode::kGraphics;
  graphics.width = 40;
  graphics.pixels.assign(static_cast<std::size_t>(kGraphicsWidth) * kGraphicsHeight, 0);
  Screen blink_on_own_colour = quiet;
  blink_on_own_colour.At(5, 5) = {'A', 0x80 | 0x11};  // blue on blue: nothing to see
  const Case cases[] = {
      {"menu with its cursor", Menu(), false, true},
      {"menu with a blinking highlight", Menu(30), true, true},
      {"cursor hidden, nothing blinking", quiet, false, false},
      {"a blinking cell in its own colours", blink_on_own_colour, false, false},
      {"graphics mode", graphics, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WindowPicture picture;
    picture.Update(c.screen, {});
    EXPECT_EQ(picture.HasBlinkingText(), c.blinking);
    EXPECT_EQ(picture.HasCursor(), c.cursor);
  }
}

class WindowRedraw : public ::testing::Test, protected OffscreenWindow {};

TEST_F(WindowRedraw, DrawsOnlyWhenTheScreenOrAShownBlinkChanges) {
  Screen screen = Menu();
  screen.cursor_visible = false;
  window->Present(screen);
  EXPECT_EQ(window->FramesDrawn(), 1);
  window->Present(screen);
  now = std::chrono::milliseconds(500);  // both timers have turned; neither shows
  window->Present(screen);
  EXPECT_EQ(window->ReadKey(Duration::zero()), "");
  EXPECT_EQ(window->FramesDrawn(), 1);

  screen.At(10, 10).code = 'X';
  window->Present(screen);
  EXPECT_EQ(window->FramesDrawn(), 2);

  screen.cursor_visible = true;
  window->Present(screen);
  EXPECT_EQ(window->FramesDrawn(), 3);
  now = std::chrono::milliseconds(620);  // the cursor's next turn
  EXPECT_EQ(window->ReadKey(Duration::zero()), "");
  EXPECT_EQ(window->FramesDrawn(), 4);
}

}  // namespace
}  // namespace vk::test
