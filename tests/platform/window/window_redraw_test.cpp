#include <gtest/gtest.h>

#include <chrono>

#include "app/app_fixture.hpp"
#include "platform/window/window_picture.hpp"
#include "window_support.hpp"

namespace vk {
inline void PrintTo(const PictureRect& rect, std::ostream* out) {
  *out << rect.width << "x" << rect.height << " at " << rect.x << "," << rect.y;
}
}  // namespace vk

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

// Without the keyboard the cursor stands, drawn; blinking characters go on.
TEST(BlinkTimers, TheCursorHoldsStillWithoutTheKeyboard) {
  struct PhaseCase {
    microseconds at;
    bool focused;
    BlinkPhase phase;
  };
  const PhaseCase phases[] = {
      {microseconds(120000), true, {true, false}},  {microseconds(120000), false, {true, true}},
      {microseconds(240000), false, {false, true}}, {microseconds(350000), false, {false, true}},
      {microseconds(470000), false, {true, true}},
  };
  for (const PhaseCase& c : phases) {
    SCOPED_TRACE(testing::Message() << c.at.count() << " us, focused " << c.focused);
    EXPECT_EQ(WindowPicture::ShownPhase(c.at, c.focused), c.phase);
  }

  Screen quiet = Menu();
  quiet.cursor_visible = false;
  struct TurnCase {
    const char* what;
    Screen screen;
    bool focused;
    double next_turn_us;  // 0: never
  };
  const TurnCase turns[] = {
      {"cursor, focused", Menu(), true, 114144.5},
      {"cursor, another window focused", Menu(), false, 0},
      {"blinking highlight and cursor, focused", Menu(30), true, 114144.5},
      {"blinking highlight and cursor, another window focused", Menu(30), false, 228289.0},
      {"nothing blinking, no cursor, focused", quiet, true, 0},
  };
  for (const TurnCase& c : turns) {
    SCOPED_TRACE(c.what);
    WindowPicture picture;
    picture.Update(c.screen, {});
    const std::optional<Duration> turn = picture.NextTurn({}, c.focused);
    ASSERT_EQ(turn.has_value(), c.next_turn_us != 0);
    if (turn) {
      EXPECT_NEAR(Microseconds(*turn), c.next_turn_us, 1.0);
    }
  }
}

// A turn of the blink timers redraws only blinking cells and the cursor's
// cell, one rectangle for cells side by side, and leaves the picture as a
// whole redraw in the new phase makes it.
TEST(WindowPicture, ATurnRedrawsOnlyWhatBlinks) {
  Screen blank;
  blank.cursor_row = 3;
  blank.cursor_column = 5;
  Screen blinking = blank;
  blinking.cursor_visible = false;
  for (int column = 10; column <= 12; ++column) blinking.At(2, column) = {'B', 0x9E};
  blinking.At(2, 14) = {'C', 0x9E};
  blinking.At(7, 1) = {'D', 0x91};  // its own colours: nothing to redraw
  Screen narrow = blank;
  narrow.width = 40;
  narrow.cursor_row = 1;
  narrow.cursor_column = 1;
  Screen cursor_on_blink = blank;
  cursor_on_blink.At(3, 5) = {'E', 0x8F};
  struct Case {
    const char* what;
    Screen screen;
    BlinkPhase from, to;
    std::vector<PictureRect> rects;  // cells of 9x16, 18x16 in 40 columns
  };
  const Case cases[] = {
      {"cursor at row 3, column 5", blank, {true, true}, {true, false}, {{36, 32, 9, 16}}},
      {"cursor back", blank, {true, false}, {true, true}, {{36, 32, 9, 16}}},
      {"characters turn, cursor hidden",
       blinking,
       {true, true},
       {false, true},
       {{81, 16, 27, 16}, {117, 16, 9, 16}}},
      {"40 columns, cursor at the top left", narrow, {true, true}, {true, false}, {{0, 0, 18, 16}}},
      {"cursor and characters in one cell",
       cursor_on_blink,
       {true, true},
       {false, false},
       {{36, 32, 9, 16}}},
      {"no turn of what shows", blinking, {true, true}, {true, false}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WindowPicture turned;
    turned.Update(c.screen, c.from);
    EXPECT_EQ(turned.Turn(c.to), c.rects);
    WindowPicture whole;
    whole.Update(c.screen, c.to);
    EXPECT_EQ(turned.Pixels(), whole.Pixels());
  }
}

// Screen after screen, the picture redraws only what changed, and stands as a
// picture drawn afresh from the last screen would.
TEST(WindowPicture, EachUpdateLeavesThePictureAsAFreshDrawingOfItsScreen) {
  Screen screen = Menu();
  screen.cursor_row = 3;
  screen.cursor_column = 5;
  struct Step {
    const char* what;
    void (*change)(Screen&);
    BlinkPhase phase;
    std::vector<PictureRect> rects;  // cells of 9x16
  };
  const Step steps[] = {
      {"nothing changed", [](Screen&) {}, {true, true}, {}},
      {"a letter at row 10, column 10",
       [](Screen& s) { s.At(10, 10).code = 'X'; },
       {true, true},
       {{81, 144, 9, 16}}},
      {"the same code in other colours at row 10, column 11",
       [](Screen& s) { s.At(10, 11).attr = 0x4E; },
       {true, true},
       {{90, 144, 9, 16}}},
      {"the cursor moved to row 20, column 1",
       [](Screen& s) {
         s.cursor_row = 20;
         s.cursor_column = 1;
       },
       {true, true},
       {{36, 32, 9, 16}, {0, 304, 9, 16}}},
      {"the cursor hidden",
       [](Screen& s) { s.cursor_visible = false; },
       {true, true},
       {{0, 304, 9, 16}}},
      {"a blinking letter, in its hidden phase",
       [](Screen& s) {
         s.At(2, 2) = {'B', 0x9E};
       },
       {false, true},
       {{9, 16, 9, 16}}},
      {"the phase turned, the screen as it was", [](Screen&) {}, {true, true}, {{9, 16, 9, 16}}},
      {"blinking no more, the phase turned again",
       [](Screen& s) { s.At(2, 2).attr = 0x1E; },
       {false, true},
       {}},
  };
  WindowPicture picture;
  picture.Update(screen, {true, true});
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(screen);
    EXPECT_EQ(picture.Update(screen, step.phase), step.rects);
    WindowPicture fresh;
    fresh.Update(screen, step.phase);
    EXPECT_EQ(picture.Pixels(), fresh.Pixels());
  }
}

class WindowRedraw : public ::testing::Test, protected OffscreenWindow {};

TEST_F(WindowRedraw, TheCursorStandsWhileAnotherWindowHasTheKeyboard) {
  const Screen screen = Menu(30);  // a blinking highlight and the cursor
  window->Present(screen);
  Focus(false);
  const int frames = window->FramesDrawn();
  now = std::chrono::milliseconds(120);  // the cursor's hidden phase
  EXPECT_EQ(window->ReadKey(Duration::zero()), "");
  EXPECT_EQ(window->FramesDrawn(), frames);
  Image image = Read();
  EXPECT_TRUE(SameImage(ExpectedWindow(screen, {true, true}, image.width, image.height), image));

  now = std::chrono::milliseconds(240);  // the characters still turn
  EXPECT_EQ(window->ReadKey(Duration::zero()), "");
  EXPECT_TRUE(SameImage(ExpectedWindow(screen, {false, true}, image.width, image.height), Read()));

  Focus(true);  // blinking again, in the phase of the hour
  now = std::chrono::milliseconds(350);
  EXPECT_EQ(window->ReadKey(Duration::zero()), "");
  EXPECT_TRUE(SameImage(ExpectedWindow(screen, {false, false}, image.width, image.height), Read()));
}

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
