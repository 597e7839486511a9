// The screen's shape on a terminal larger than 80x25: centred with the border
// colour around it, and the 40-column mode drawn two terminal columns a cell.

#include <gtest/gtest.h>

#include <string>

#include "e2e/harness.hpp"

namespace vk::e2e {
namespace {

constexpr std::string_view kMenuA = "Display Information About Professional Velkarion.";
constexpr int kRows = 29, kColumns = 90;
constexpr int kTop = (kRows - 25) / 2, kLeft = (kColumns - 80) / 2;  // cells outside the screen

// The terminal column where `text` starts on `row`, reading one cell per
// `step` terminal columns; 0 when it is not there.
int FindSpread(const VirtualTerminal& screen, int row, std::string_view text, int step) {
  for (int start = 1; start + (static_cast<int>(text.size()) - 1) * step <= screen.Columns();
       ++start) {
    bool match = true;
    for (std::size_t i = 0; i < text.size() && match; ++i)
      match = screen.Cell(row, start + static_cast<int>(i) * step).text == std::string(1, text[i]);
    if (match) return start;
  }
  return 0;
}

TEST(ConsoleE2eTest, MenuStandsCentredInTheBorderColour) {
  Program program(LaunchOptions().Size(kRows, kColumns));
  ASSERT_TRUE(program.WaitForRowText(kTop + 25, kMenuA)) << program.Screen().ScreenText();
  // The border around the screen may reach the terminal after the screen itself.
  ASSERT_TRUE(program.WaitUntil([](const VirtualTerminal& screen) {
    return !screen.Cell(kRows, kColumns).background.is_default;
  }));
  const VirtualTerminal& screen = program.Screen();
  // The bar's top edge, screen row 1: "┌" in screen column 3.
  EXPECT_EQ(screen.Cell(kTop + 1, kLeft + 3).text, "┌");
  EXPECT_EQ(screen.Cell(kTop + 2, kLeft + 5).text, " ");
  EXPECT_EQ(screen.Cell(kTop + 2, kLeft + 6).text, "A");
  // The fill in yellow on blue; around the screen the border colour, black.
  EXPECT_EQ(PcColour(screen.Cell(kTop + 15, kLeft + 40).background), 1);
  for (auto [row, column] : {std::pair{1, 1},
                             {kTop, kLeft + 40},
                             {kTop + 12, kLeft},
                             {kTop + 12, kLeft + 81},
                             {kRows, kColumns}})
    EXPECT_EQ(PcColour(screen.Cell(row, column).background), 0) << row << "," << column;
  EXPECT_EQ(screen.ScrolledLines(), 0);
}

TEST(ConsoleE2eTest, FortyColumnScreenIsDrawnTwoColumnsACell) {
  Program program(LaunchOptions().Size(kRows, kColumns));
  ASSERT_TRUE(program.WaitForRowText(kTop + 25, kMenuA));
  program.Type("d1");  // the calendar, a 40-column screen with a blue border
  int row = 0, column = 0;
  ASSERT_TRUE(program.WaitUntil([&](const VirtualTerminal& screen) {
    for (row = 1; row <= screen.Rows(); ++row)
      if ((column = FindSpread(screen, row, "C-Change Month", 2)) != 0) return true;
    return false;
  })) << program.Screen().ScreenText();
  const VirtualTerminal& screen = program.Screen();
  // Each cell's character stands in the left one of its two terminal columns.
  EXPECT_EQ((column - kLeft - 1) % 2, 0) << column;
  EXPECT_EQ(screen.Cell(row, column + 1).text, " ");
  EXPECT_EQ(PcColour(screen.Cell(1, 1).background), 1);  // the border
  EXPECT_EQ(PcColour(screen.Cell(kRows, kColumns).background), 1);
  program.Type("E");
  EXPECT_TRUE(program.WaitForRowText(kTop + 25, kMenuA)) << program.Screen().ScreenText();
  // The border colour is console state: nothing sets it back, so it stays blue.
  EXPECT_EQ(PcColour(program.Screen().Cell(1, 1).background), 1);
}

TEST(ConsoleE2eTest, CursorHiddenByTheClockStillEndsWhereTheProgramLeftIt) {
  Program program;
  ASSERT_TRUE(program.WaitForRowText(25, kMenuA));
  program.Type("d2");  // the clock hides the cursor, and nothing shows it again
  ASSERT_TRUE(program.WaitForText("DIGITAL  CLOCK")) << program.Screen().ScreenText();
  program.Settle();
  program.Type("x");
  ASSERT_TRUE(program.WaitForRowText(25, kMenuA));
  EXPECT_FALSE(program.Screen().CursorVisible());
  program.Type("x2");
  const auto status = program.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->code, 0);
  // The closing screen leaves the cursor on row 24, column 1 for the shell's prompt.
  EXPECT_EQ(program.Screen().CursorRow(), 24);
  EXPECT_EQ(program.Screen().CursorColumn(), 1);
  EXPECT_TRUE(program.Screen().CursorVisible());
}

}  // namespace
}  // namespace vk::e2e
