#include <gtest/gtest.h>

#include <string>

#include "console/keys.hpp"
#include "tools/tool_fixture.hpp"
#include "tools/tools.hpp"

namespace vk::test {
namespace {

// The screen row and column of the marker (red on blue), or {0, 0}.
std::pair<int, int> Marker(const Screen& s) {
  for (int row = 1; row <= 23; ++row) {
    for (int column : {5, 31, 57}) {
      if (ForegroundAt(s, row, column) == 4 && BackgroundAt(s, row, column) == 1 &&
          RowText(s, row, column, column + 3) == "████") {
        return {row, column};
      }
    }
  }
  return {0, 0};
}

TEST(ButtonControl, MarkerWrapsAtEveryEdge) {
  struct Case {
    std::vector<int> moves;
    std::pair<int, int> marker;
  };
  const Case cases[] = {
      {{scan::kUp, scan::kUp, scan::kUp}, {3, 31}},
      {{scan::kUp, scan::kUp, scan::kUp, scan::kUp}, {21, 31}},
      {{scan::kDown, scan::kDown, scan::kDown, scan::kDown}, {3, 31}},
      {{scan::kRight, scan::kRight}, {12, 5}},
      {{scan::kLeft, scan::kLeft}, {12, 57}},
  };
  for (const Case& c : cases) {
    ToolFixture f;
    for (int move : c.moves) f.script.Extended(move);
    f.script.Esc();
    ButtonControlScreen(f.console);
    EXPECT_EQ(Marker(f.Now()), c.marker);
  }
}

TEST(ButtonControl, EnterPicksOnlyTheFirstButtonUntilTheNextKey) {
  ToolFixture f;
  f.script.Extended(scan::kLeft).Extended(scan::kUp).Extended(scan::kUp).Extended(scan::kUp);
  f.script.Enter().Type("x").Esc();
  ButtonControlScreen(f.console);
  const Screen& picked = f.BeforeKey(5);
  EXPECT_EQ(RowText(picked, 3, 10, 24), "  OPTION  001  ");
  EXPECT_EQ(ForegroundAt(picked, 3, 12), 4);
  EXPECT_EQ(BackgroundAt(picked, 3, 12), 1);
  EXPECT_EQ(RowText(f.Now(), 3, 10, 24), "  OPTION  000  ");
  EXPECT_EQ(ForegroundAt(f.Now(), 3, 12), 1);
  EXPECT_EQ(BackgroundAt(f.Now(), 3, 12), 7);

  ToolFixture other;
  other.script.Enter().Esc();
  ButtonControlScreen(other.console);
  EXPECT_EQ(ScreenText(other.Now()), ScreenText(other.BeforeKey(0)));
}

}  // namespace
}  // namespace vk::test
