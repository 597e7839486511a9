/*
 * Runs the slider screen on scripted keys and reads the result back as row text, cell colours and
 * knob columns. A test queues its keys in the fixture first, ending with Esc, and only then calls
 * SlideControlScreen. After that call f.Now() gives the final screen, while f.BeforeKey(i) gives
 * the one that stood when key i was taken.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/keys.hpp"
#include "tools/tool_fixture.hpp"
#include "tools/tools.hpp"

namespace vk::test {
namespace {

// Columns of the knob (four red cells) on a slider row; 0 when there is none.
int KnobColumn(const Screen& s, int row) {
  // 77 is the last start that fits, since the knob then covers columns 77 to 80. The colour test
  // is needed because the end blocks use the same glyph.
  for (int column = 1; column <= 77; ++column) {
    if (ForegroundAt(s, row, column) == 4 && RowText(s, row, column, column + 3) == "████") {
      return column;
    }
  }
  return 0;
}

void Repeat(ScriptedKeys& keys, int scan_code, int times) {
  for (int i = 0; i < times; ++i) keys.Extended(scan_code);
}

TEST(SlideControl, DrawsTenSlidersWithTheirKnobsInTheMiddle) {
  ToolFixture f;
  f.script.Esc();
  SlideControlScreen(f.console);
  const Screen& s = f.Now();
  EXPECT_EQ(RowText(s, 1),
            "   S  L  I  D  I  N  G       C  O  N  T  R  O  L  S       S  E  C  T  I  O  N   ");
  EXPECT_EQ(RowText(s, 2), std::string(80, '-'));
  for (int slider = 1; slider <= 10; ++slider) {
    // Sliders sit on even rows: slider 1 on row 4, slider 10 on row 22.
    const int row = 2 * slider + 2;
    EXPECT_EQ(RowText(s, row - 1), std::string(80, ' '));
    EXPECT_EQ(RowText(s, row, 1, 37), " ███▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒");
    EXPECT_EQ(RowText(s, row, 42, 80), "▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒███  ");
    EXPECT_EQ(KnobColumn(s, row), 38) << "slider " << slider;
    EXPECT_EQ(ForegroundAt(s, row, 2), 1);
    EXPECT_EQ(BackgroundAt(s, row, 2), 7);
  }
  EXPECT_EQ(RowText(s, 23), std::string(80, ' '));
}

TEST(SlideControl, KnobStopsAtBothEnds) {
  struct Case {
    int scan_code;
    int column;
  };
  for (const Case c : {Case{scan::kRight, 73}, Case{scan::kLeft, 5}}) {
    ToolFixture f;
    // From column 38 the right stop is 35 steps away and the left one 33, so 40 presses run past
    // both.
    Repeat(f.script, c.scan_code, 40);
    f.script.Esc();
    SlideControlScreen(f.console);
    EXPECT_EQ(KnobColumn(f.Now(), 4), c.column);
    EXPECT_EQ(KnobColumn(f.Now(), 6), 38);
  }
  ToolFixture f;
  Repeat(f.script, scan::kRight, 40);
  f.script.Esc();
  SlideControlScreen(f.console);
  EXPECT_EQ(RowText(f.Now(), 4, 73, 78), "██████");
  EXPECT_EQ(ForegroundAt(f.Now(), 4, 77), 1);  // the end block beside the knob
}

TEST(SlideControl, SelectionWrapsBothWays) {
  ToolFixture f;
  f.script.Extended(scan::kUp).Extended(scan::kRight);                          // slider 10
  f.script.Extended(scan::kDown).Extended(scan::kLeft);                         // slider 1
  f.script.Extended(scan::kDown).Extended(scan::kDown).Extended(scan::kRight);  // slider 3
  f.script.Type("q").Enter().Esc();
  SlideControlScreen(f.console);
  EXPECT_EQ(ScreenText(f.BeforeKey(1)), ScreenText(f.BeforeKey(0)));  // selecting moves nothing
  EXPECT_EQ(KnobColumn(f.Now(), 22), 39);
  EXPECT_EQ(KnobColumn(f.Now(), 4), 37);
  EXPECT_EQ(KnobColumn(f.Now(), 8), 39);
  // Keys 0 to 6 are the arrows, so index 7 is the screen just before q.
  EXPECT_EQ(ScreenText(f.Now()), ScreenText(f.BeforeKey(7)));  // q and Enter change nothing
}

}  // namespace
}  // namespace vk::test
