#include <gtest/gtest.h>

#include <chrono>

#include "app/app_fixture.hpp"
#include "platform/window/sdl_window.hpp"
#include "tools/tool_fixture.hpp"
#include "tools/tools.hpp"
#include "window_support.hpp"

namespace vk::test {
namespace {

using std::chrono::milliseconds;

// One VGA frame is 900 x 449 dots of 28.322 MHz: the cursor turns after 8
// frames (114.1 ms), blinking characters after 16 (228.3 ms).
constexpr milliseconds kBothShown{0}, kCursorHidden{120}, kCharactersHidden{240};

Screen FirstMenuScreen(MenuSettings settings = {}) {
  MenuFixture menu;
  menu.settings = settings;
  menu.keys.After(0.1).Esc();
  menu.Pick();
  return menu.console.GetScreen();  // Esc leaves the menu standing
}

class WindowPixels : public ::testing::Test, protected OffscreenWindow {
 protected:
  ::testing::AssertionResult Shows(const Screen& screen, Phase phase) {
    window->Present(screen);
    const Image actual = Read();
    return SameImage(ExpectedWindow(screen, phase, actual.width, actual.height), actual);
  }
};

TEST_F(WindowPixels, FirstMenuScreenAt720x400WithTheBorderAround) {
  const Screen menu = FirstMenuScreen();
  ASSERT_TRUE(menu.cursor_visible);
  EXPECT_TRUE(Shows(menu, {true, true}));
  const Image image = Read();
  // The window opens with a frame of border colour around the picture.
  EXPECT_GT(image.width, 720);
  EXPECT_GT(image.height, 400);
  now = kCursorHidden;
  EXPECT_TRUE(Shows(menu, {true, false}));
}

TEST_F(WindowPixels, ABlinkingHighlightInBothPhases) {
  MenuSettings settings;
  settings.HighLiteColor = 30;  // blinking yellow
  const Screen menu = FirstMenuScreen(settings);
  int blinking = 0;
  for (const Cell& cell : menu.cells) blinking += (cell.attr & 0x80) != 0;
  ASSERT_GT(blinking, 0);

  now = kBothShown;
  EXPECT_TRUE(Shows(menu, {true, true}));
  const Image shown = Read();
  now = kCharactersHidden;
  ASSERT_EQ(BlinkPhaseAt(now), (BlinkPhase{false, true}));
  EXPECT_TRUE(Shows(menu, {false, true}));
  EXPECT_FALSE(SameImage(shown, Read()));
}

TEST_F(WindowPixels, FortyColumnCalendarDrawsEachDotTwice) {
  ToolFixture f;
  f.script.Esc();
  CalendarScreen(f.console);
  const Screen calendar = f.BeforeKey(0);
  ASSERT_EQ(calendar.width, 40);
  EXPECT_TRUE(Shows(calendar, {true, true}));
}

TEST_F(WindowPixels, ColourViewerAt320x200EachPixel2x2) {
  ToolFixture f;
  f.script.Esc();
  VgaViewerScreen(f.console);
  const Screen viewer = f.BeforeKey(0);
  ASSERT_EQ(viewer.mode, ScreenMode::kGraphics);
  EXPECT_TRUE(Shows(viewer, {true, true}));
  // Back to text: the whole window is drawn again.
  EXPECT_TRUE(Shows(FirstMenuScreen(), {true, true}));
}

TEST_F(WindowPixels, HiddenCursorAndBorderColour) {
  Screen screen = FirstMenuScreen();
  screen.cursor_visible = false;
  screen.border = 4;
  EXPECT_TRUE(Shows(screen, {true, true}));
  EXPECT_EQ(Read().At(0, 0), 0xAA0000u);  // dark red, from the DAC level 0x2A
}

TEST_F(WindowPixels, GrowsInWholeStepsCentredOnTheBorder) {
  Screen screen = FirstMenuScreen();
  screen.border = 1;
  window->Present(screen);
  struct Size {
    int width, height;
  };
  for (Size size : {Size{1600, 900}, Size{1500, 1300}, Size{2200, 1250}, Size{800, 450}}) {
    SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
    window->Sdl().SetWindowSize(window->Handle(), size.width, size.height);
    EXPECT_EQ(window->ReadKey(Duration::zero()), "");  // takes the resize
    const Image actual = Read();
    ASSERT_EQ(actual.width, size.width);
    EXPECT_TRUE(SameImage(ExpectedWindow(screen, {true, true}, size.width, size.height), actual));
  }
}

// Worked out by hand from the font and the text palette: white on blue, a
// horizontal line (196) continues through the ninth dot, a letter does not.
TEST_F(WindowPixels, NinthDotRepeatsTheEighthOnlyForLineGraphics) {
  Screen screen;
  screen.cursor_visible = false;
  screen.At(1, 1) = {196, 0x1F};
  screen.At(1, 2) = {'A', 0x1F};
  screen.At(1, 3) = {0xDB, 0x1F};  // full block, code 219
  screen.At(1, 4) = {0xB0, 0x1F};  // light shade, code 176: outside 192-223
  window->Present(screen);
  const Image image = Read();
  const int left = (image.width - 720) / 2, top = (image.height - 400) / 2;
  struct Dot {
    int x, y;
    std::uint32_t rgb;
  };
  const Dot dots[] = {
      {8, 7, 0xFFFFFF},       // 196: line 7 lit up to the ninth dot
      {8, 6, 0x0000AA},       // 196: the line above is paper
      {9 + 3, 2, 0xFFFFFF},   // A: its top point, dot 3 of line 2
      {9 + 6, 7, 0xFFFFFF},   // A: its crossbar (0xFE) reaches dot 6
      {9 + 7, 7, 0x0000AA},   // A: ... not the eighth
      {9 + 8, 7, 0x0000AA},   // A: nor the ninth
      {18 + 8, 0, 0xFFFFFF},  // full block: ninth dot lit
      {27 + 8, 0, 0x0000AA},  // light shade: ninth dot paper
  };
  for (const Dot& dot : dots) {
    SCOPED_TRACE(testing::Message() << "picture pixel " << dot.x << "," << dot.y);
    EXPECT_EQ(image.At(left + dot.x, top + dot.y), dot.rgb);
  }
}

}  // namespace
}  // namespace vk::test
