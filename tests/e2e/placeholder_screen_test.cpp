// The first screen main() shows until the application runs there: its
// glyphs and colours, decoded keys, and scrolling. Goes with that screen.

#include <gtest/gtest.h>

#include "e2e/harness.hpp"

namespace vk::e2e {
namespace {

constexpr std::string_view kStatusLine = " Esc ends   F2 switches 40/80 columns";

TEST(PlaceholderScreenTest, FirstScreenShowsBoxGlyphsInPcColoursAtBothDepths) {
  for (std::string colorterm : {"", "truecolor"}) {
    SCOPED_TRACE("COLORTERM=" + colorterm);
    Program program(LaunchOptions().Environment("COLORTERM", colorterm));
    ASSERT_TRUE(program.WaitForRowText(25, kStatusLine));
    const VirtualTerminal& screen = program.Screen();
    EXPECT_EQ(
        screen.RowText(3, 26, 55), "╔" + [] {
          std::string line;
          for (int i = 0; i < 28; ++i) line += "═";
          return line;
        }() + "╗");
    EXPECT_EQ(screen.RowText(4, 26, 26), "║");
    EXPECT_EQ(screen.RowText(1, 1, 3), "░░░");

    struct Expected {
      int row, column, foreground, background;
    };
    for (Expected e : {Expected{1, 1, 7, 1}, Expected{3, 26, 15, 1}, Expected{25, 1, 0, 7}}) {
      CellView cell = screen.Cell(e.row, e.column);
      EXPECT_EQ(PcColour(cell.foreground), e.foreground) << e.row << "," << e.column;
      EXPECT_EQ(PcColour(cell.background), e.background) << e.row << "," << e.column;
      // Exact palette values in 24-bit colour, SGR indexes otherwise.
      EXPECT_EQ(cell.foreground.index < 0, !colorterm.empty());
    }
  }
}

TEST(PlaceholderScreenTest, KeysArriveAsPcKeys) {
  struct KeyCase {
    std::string typed;
    std::string_view shown;
  };
  const KeyCase cases[] = {
      {std::string(keys::kUp), "Extended key, scan code 72"},
      {std::string(keys::kF12), "Extended key, scan code 134"},
      {std::string(keys::kCtrlEnd), "Extended key, scan code 117"},
      {keys::Alt('x'), "Extended key, scan code 45"},
      {"\x7f", "Key 8"},
      {"\n", "Key 13"},
      {"é", "Key 130 é"},
  };
  Program program;
  ASSERT_TRUE(program.WaitForRowText(25, kStatusLine));
  for (const KeyCase& c : cases) {
    program.Type(c.typed);
    EXPECT_TRUE(program.WaitForText(c.shown)) << c.shown << "\n" << program.Screen().ScreenText();
  }
}

TEST(PlaceholderScreenTest, ScrollingTheKeyLogNeverMovesRow25OrTheTerminal) {
  Program program;
  ASSERT_TRUE(program.WaitForRowText(25, kStatusLine));
  // Rows 8 onwards take one line per key: 30 keys scroll rows 1-24 by 14.
  for (char letter = 'a'; letter < 'a' + 30; ++letter) program.Type(std::string(1, letter));
  ASSERT_TRUE(program.WaitForRowText(23, "Key 126 ~")) << program.Screen().ScreenText();
  const VirtualTerminal& screen = program.Screen();
  EXPECT_EQ(screen.RowText(24), std::string(80, ' ')) << "row 24 comes in blank";
  EXPECT_EQ(PcColour(screen.Cell(24, 1).background), 1) << "in the current colours";
  EXPECT_EQ(screen.RowText(25, 1, static_cast<int>(kStatusLine.size())), kStatusLine);
  EXPECT_FALSE(screen.Contains("Velkarion keyboard test")) << "the title scrolled away";
  EXPECT_EQ(screen.ScrolledLines(), 0) << "the terminal itself must never scroll";
  EXPECT_EQ(screen.CursorRow(), 24);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

}  // namespace
}  // namespace vk::e2e
