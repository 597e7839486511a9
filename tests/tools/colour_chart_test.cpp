#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.hpp"
#include "tools/tool_fixture.hpp"
#include "tools/tools.hpp"

namespace vk::test {
namespace {

constexpr int kBackgrounds[] = {1, 2, 3, 4, 5, 7, 0};  // as shown: 8 shows black

// Top-left corners of the boxes that can be seen (an erased box stays as grey
// on grey).
std::vector<std::pair<int, int>> Boxes(const Screen& s) {
  std::vector<std::pair<int, int>> corners;
  for (int row = 4; row <= 18; ++row) {
    for (int column = 2; column <= 79; ++column) {
      if (RowText(s, row, column, column) == "╔" &&
          ForegroundAt(s, row, column) != BackgroundAt(s, row, column)) {
        corners.emplace_back(row, column);
      }
    }
  }
  return corners;
}

void ExpectEverySwatch(const Screen& s) {
  for (int i = 1; i <= 7; ++i) {
    for (int j = 1; j <= 16; ++j) {
      const int row = 2 * i + 3, column = 4 * j + 4;
      ASSERT_EQ(RowText(s, row, column, column + 2), " █ ") << i << "," << j;
      EXPECT_EQ(ForegroundAt(s, row, column + 1), j % 16) << i << "," << j;
      EXPECT_EQ(BackgroundAt(s, row, column + 1), kBackgrounds[i - 1]) << i << "," << j;
      EXPECT_EQ(BlinkingAt(s, row, column + 1), j == 16) << i << "," << j;
    }
  }
}

TEST(ColourChart, BoxWrapsAndStaysSingleWithEverySwatchShown) {
  struct Case {
    std::vector<int> moves;
    std::pair<int, int> corner;
  };
  const Case cases[] = {
      {{scan::kUp}, {16, 7}},
      {{scan::kLeft}, {4, 67}},
      {{scan::kDown, scan::kRight, scan::kRight}, {6, 15}},
      {{scan::kUp, scan::kDown}, {4, 7}},
  };
  for (const Case& c : cases) {
    ToolFixture f;
    for (int move : c.moves) f.script.Extended(move);
    f.script.Esc();
    ColourChartScreen(f.console);
    EXPECT_EQ(Boxes(f.Now()), (std::vector<std::pair<int, int>>{c.corner}));
    ExpectEverySwatch(f.Now());
  }
  ToolFixture f;
  for (int i = 0; i < 16; ++i) f.script.Extended(scan::kRight);
  f.script.Esc();
  ColourChartScreen(f.console);
  EXPECT_EQ(Boxes(f.Now()), (std::vector<std::pair<int, int>>{{4, 7}}));
}

TEST(ColourChart, EnterReportsThePositionAndWipesALongerReport) {
  ToolFixture f;
  f.script.Extended(scan::kUp).Extended(scan::kLeft).Enter();  // row 7, column 16
  f.script.Extended(scan::kDown).Extended(scan::kRight).Enter().Esc();
  ColourChartScreen(f.console);
  const Screen& first = f.BeforeKey(3);
  EXPECT_EQ(RowText(first, 21, 20, 56), "You have selected color code: 16  67 ");
  EXPECT_EQ(ForegroundAt(first, 21, 20), 9);
  EXPECT_EQ(RowText(f.Now(), 21, 20, 79),
            "You have selected color code: 4  7 " + std::string(25, ' '));
  EXPECT_EQ(RowText(f.Now(), 21, 80, 80), "║");
}

}  // namespace
}  // namespace vk::test
