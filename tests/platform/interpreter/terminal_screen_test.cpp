// What a child's output does to the console's picture.

#include "platform/interpreter/terminal_screen.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "support/fakes.hpp"

namespace vk {
namespace {

using test::RowText;

std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

class TerminalScreenTest : public ::testing::Test, protected test::ConsoleFixture {
 protected:
  void SetUp() override {
    console.SetColours(14, 1);
    console.ClearScreen();
    for (int row = 1; row <= 24; ++row) {
      console.MoveCursor(row, 1);
      console.PrintText("menu picture row " + std::to_string(row) + std::string(50, '\xB0'));
    }
    console.MoveCursor(18, 1);
    terminal_.emplace(console, [](std::string_view) {});
  }
  std::string Row(int row) { return Trimmed(RowText(console.GetScreen(), row)); }
  void Show(const std::string& bytes) {
    terminal_->Feed(bytes);
    terminal_->Present();
  }
  std::optional<TerminalScreen> terminal_;  // made over the picture
};

// A pager or editor draws on the alternate screen: it starts empty, and the
// picture under it comes back when the program leaves it.
TEST_F(TerminalScreenTest, FullScreenProgramDrawsOnAnEmptyScreenAndGivesThePictureBack) {
  const std::string before = test::ScreenText(console.GetScreen());
  Show("\x1b[?1049h\x1b[Hpage line 1\r\n");
  EXPECT_EQ(Row(1), "page line 1");
  for (int row = 2; row <= 25; ++row) EXPECT_EQ(Row(row), "") << "row " << row;
  EXPECT_EQ(test::BackgroundAt(console.GetScreen(), 5, 1), 1) << "cleared in the action's colours";

  Show("\x1b[?1049l");
  terminal_->Finish();
  EXPECT_EQ(test::ScreenText(console.GetScreen()), before);
  EXPECT_EQ(console.CursorRow(), 18) << "the cursor stands where it stood before the program";
  EXPECT_EQ(console.CursorColumn(), 1);
}

// Ordinary output writes over the picture as the interpreter would on the
// screen it shares, and leaves the rest of it standing.
TEST_F(TerminalScreenTest, OrdinaryOutputKeepsThePictureAroundIt) {
  Show("output\r\n");
  EXPECT_EQ(Row(17).substr(0, 22), "menu picture row 17\xE2\x96\x91");
  EXPECT_EQ(Trimmed(RowText(console.GetScreen(), 18, 1, 6)), "output");
  EXPECT_EQ(Row(19).substr(0, 19), "menu picture row 19");
  EXPECT_EQ(console.CursorRow(), 19);
}

// A cell the child rewrites with the same character but another look is
// drawn again: only cells that look the same are left as they are.
TEST_F(TerminalScreenTest, ACellChangedOnlyInColourIsDrawnAgain) {
  const struct {
    const char* name;
    const char* bytes;
    std::uint8_t attribute;  // worked out from the PC's colour numbers
  } cases[] = {
      // The picture's yellow on blue is colours 11 on 4 of the terminal's 256.
      {"green background", "\x1b[1;1H\x1b[38;5;11;42mm", 0x2E},
      {"red foreground", "\x1b[1;1H\x1b[31;48;5;4mm", 0x14},
      {"blinking", "\x1b[1;1H\x1b[38;5;11;48;5;4;5mm", 0x9E},
      {"bright white on cyan", "\x1b[1;1H\x1b[97;46mm", 0x3F},
  };
  for (const auto& c : cases) {
    SetUp();
    Show(c.bytes);
    EXPECT_EQ(console.GetScreen().At(1, 1).code, 'm') << c.name;
    EXPECT_EQ(console.GetScreen().At(1, 1).attr, c.attribute) << c.name;
  }
}

}  // namespace
}  // namespace vk
