// The menu screen through a real terminal: the first picture, moving between
// menus, the about pages, and Esc giving the terminal back.

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "e2e/harness.hpp"

namespace vk::e2e {
namespace {

constexpr std::string_view kMenuA = "Display Information About Professional Velkarion.";
constexpr std::string_view kMenuB = "Make Changes In Menu's color and Design.";
constexpr std::string_view kMenuX = "Start The Dos Command Interpreter, Or Leave The Program.";
constexpr std::string_view kMenuT = "The Eight System Information Screens And One Reserved Slot.";

// Today as the bar shows it: >Mar 07,96<.
std::string DateBarText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%b %d,%y", &local);
  return "►" + std::string(text) + "◄";
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(MenuE2eTest, FirstScreenShowsTheBarWithDateAndTime) {
  Program program;
  ASSERT_TRUE(program.WaitForRowText(25, kMenuA)) << program.Screen().ScreenText();
  // The date and time are written by the wait loop, just after the first picture.
  ASSERT_TRUE(program.WaitForRowText(1, DateBarText())) << program.Screen().ScreenText();
  ASSERT_TRUE(program.WaitForRowText(1, "m◄")) << program.Screen().ScreenText();
  const VirtualTerminal& screen = program.Screen();
  EXPECT_NE(screen.RowText(1).find(" Professional Velkarion Disk And File System V401 "),
            std::string::npos);
  EXPECT_EQ(screen.RowText(1, 4, 14), DateBarText());
  const std::string time = screen.RowText(1, 69, 78);
  EXPECT_EQ(time.substr(0, 3), "►");
  EXPECT_EQ(screen.RowText(1, 72, 72), ":");
  EXPECT_TRUE(screen.RowText(1, 76, 77) == "Am" || screen.RowText(1, 76, 77) == "Pm") << time;
  EXPECT_EQ(screen.RowText(2, 5, 10), " A  B ");
  EXPECT_EQ(screen.RowText(5, 4, 8), "│1.  ");
  EXPECT_EQ(PcColour(screen.Cell(15, 40).foreground), 14);
  EXPECT_EQ(PcColour(screen.Cell(15, 40).background), 1);
  EXPECT_EQ(screen.ScrolledLines(), 0);
  // The defaults are written in the settings directory, not where it started.
  EXPECT_EQ(ReadFile(program.SettingsDirectory() + "/Menu.dat"), "14,1,2,0,1,1,0,\"\xB0\"\r\n");
  EXPECT_FALSE(std::filesystem::exists(program.WorkingDirectory() + "/Menu.dat"));
}

TEST(MenuE2eTest, ArrowsAndLettersMoveBetweenMenus) {
  Program program;
  ASSERT_TRUE(program.WaitForRowText(25, kMenuA));
  program.Type(keys::kRight);
  EXPECT_TRUE(program.WaitForRowText(25, kMenuB));
  program.Type(keys::kLeft);
  EXPECT_TRUE(program.WaitForRowText(25, kMenuA));
  program.Type(keys::kLeft);
  EXPECT_TRUE(program.WaitForRowText(25, kMenuX));
  EXPECT_TRUE(program.WaitForRowText(5, "│1.  Shell     to      Dos  │"));
  program.Type("t");
  EXPECT_TRUE(program.WaitForRowText(25, kMenuT));
  program.Type("B");
  EXPECT_TRUE(program.WaitForRowText(25, kMenuB));
}

TEST(MenuE2eTest, AboutShowsBothPagesOneKeyEach) {
  Program program;
  ASSERT_TRUE(program.WaitForRowText(25, kMenuA));
  program.Type(keys::kEnter);
  ASSERT_TRUE(program.WaitForText("Professional Velkarion is an easy to use Velkarion System"));
  EXPECT_TRUE(program.WaitForText("press a key"));
  program.Type(keys::kDown);  // an arrow: its second half must not close page 2
  ASSERT_TRUE(program.WaitForText("Some of nicer functions on this program"));
  program.Settle();
  EXPECT_TRUE(program.Screen().Contains("Version 4.0 Now Has Over 100 System Specifications"));
  program.Type("x");
  EXPECT_TRUE(program.WaitUntil([](const VirtualTerminal& screen) {
    return !screen.Contains("Some of nicer functions") &&
           screen.RowText(25).find(kMenuA) != std::string::npos;
  }));
}

// Esc leaves the menu standing and the cursor at the start of the line under
// it, for the shell's prompt: at the foot of the terminal a line feed after
// row 25 moves the picture up one row; in a taller one the picture stays put.
struct EscCase {
  int rows, columns;
  int description_row;  // where the menu's row 25 stands afterwards
  int cursor_row;
  int scrolled;
};

class EscE2eTest : public ::testing::TestWithParam<EscCase> {};

TEST_P(EscE2eTest, EndsWithStatusZeroThePromptLineBelowTheMenu) {
  const EscCase& c = GetParam();
  Program program(LaunchOptions().Size(c.rows, c.columns));
  const int bottom = (c.rows - 25) / 2 + 25;
  ASSERT_TRUE(program.WaitForRowText(bottom, kMenuA));
  program.Type(keys::kRight);
  ASSERT_TRUE(program.WaitForRowText(bottom, kMenuB));
  program.Type(keys::kEsc);
  const auto status = program.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);
  EXPECT_TRUE(program.TerminalCooked());
  program.Settle();
  const VirtualTerminal& screen = program.Screen();
  EXPECT_NE(screen.RowText(c.description_row).find(kMenuB), std::string::npos)
      << screen.ScreenText();
  EXPECT_EQ(screen.CursorRow(), c.cursor_row);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.RowText(c.cursor_row), std::string(static_cast<std::size_t>(c.columns), ' '));
  EXPECT_EQ(screen.ScrolledLines(), c.scrolled);
}

INSTANTIATE_TEST_SUITE_P(Sizes, EscE2eTest,
                         ::testing::Values(EscCase{25, 80, 24, 25, 1}, EscCase{30, 90, 27, 28, 0}),
                         [](const auto& size) {
                           return std::to_string(size.param.columns) + "x" +
                                  std::to_string(size.param.rows);
                         });

TEST(MenuE2eTest, ExitItemLeavesTheClosingScreen) {
  Program program;
  ASSERT_TRUE(program.WaitForRowText(25, kMenuA));
  program.Type("x2");
  const auto status = program.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->code, 0);
  EXPECT_EQ(program.Screen().RowText(1, 6, 75), std::string(70, '*'));
  EXPECT_EQ(program.Screen().CursorRow(), 24);
  EXPECT_EQ(program.Screen().CursorColumn(), 1);
}

}  // namespace
}  // namespace vk::e2e
