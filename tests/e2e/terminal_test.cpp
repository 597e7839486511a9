// The launcher and the terminal backend seen from outside, whatever the
// program draws: options, and the terminal given back on every way out with
// the last picture standing, Ctrl-Z and resume, resizing.

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "e2e/harness.hpp"

namespace vk::e2e {
namespace {

// Rows 5-25: below the bar, where a picture stands still (the bar's clock
// moves).
constexpr int kFirstStillRow = 5;

std::vector<std::string> StillRows(const VirtualTerminal& screen, int top = 0, int left = 0) {
  std::vector<std::string> rows;
  for (int row = kFirstStillRow; row <= 25; ++row)
    rows.push_back(screen.RowText(top + row, left + 1, left + 80));
  return rows;
}

// Starts the program and waits for its first picture to settle. A full paint
// sets the colours of every cell, so it is complete once the last cell has some.
void Start(Program& program) {
  ASSERT_TRUE(program.WaitUntil([](const VirtualTerminal& screen) {
    return !screen.Cell(screen.Rows(), screen.Columns()).background.is_default;
  })) << program.Screen().ScreenText();
  program.Settle();
}

struct OptionCase {
  std::vector<std::string> arguments;
  int exit_code;
  std::string_view shown;
};

// The options as getopt_long takes them: short forms, a unique start of a
// long name, --name=VALUE and --name VALUE, and -- ending the options.
TEST(LauncherTest, AnswersOptionsWithoutTakingTheTerminal) {
  const OptionCase cases[] = {
      {{"--help"}, 0, "Usage: velkarion"},
      {{"-h"}, 0, "Usage: velkarion"},
      {{"-hV"}, 0, "Usage: velkarion"},
      {{"--he"}, 0, "Usage: velkarion"},
      {{"--version"}, 0, "velkarion "},
      {{"-V"}, 0, "velkarion "},
      {{"--mute", "--vers"}, 0, "velkarion "},
      {{"--help", "--"}, 0, "Usage: velkarion"},
      {{"--m"}, 2, "option '--m' is ambiguous; possibilities: '--mute' '--machine' '--mono'"},
      {{"--frobnicate"}, 2, "unrecognized option '--frobnicate'"},
      {{"-x"}, 2, "invalid option -- 'x'"},
      {{"-"}, 2, "unexpected argument '-'"},
      {{"stray"}, 2, "unexpected argument 'stray'"},
      {{"--", "--help"}, 2, "unexpected argument '--help'"},
      {{"--mute=yes"}, 2, "option '--mute' doesn't allow an argument"},
      {{"--machine"}, 2, "option '--machine' requires an argument"},
      {{"--machine=vax"}, 2, "no machine profile named 'vax'"},
      {{"--mach", "vax"}, 2, "no machine profile named 'vax'"},
      {{"--colours=17"}, 2, "'--colours' takes 16, 256 or 24bit, not '17'"},
      {{"--machine=at-286", "--report"}, 0, "Hardware Information"},
      {{"--report=-", "--machine", "at-286"}, 0, "Hardware Information"},
      {{"--report", "--machine=at-286"}, 0, "Hardware Information"},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.arguments[0] + (c.arguments.size() > 1 ? " " + c.arguments[1] : ""));
    Program program(LaunchOptions().Arguments(c.arguments));
    auto status = program.WaitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, c.exit_code);
    EXPECT_NE(program.Output().find(c.shown), std::string::npos) << program.Output();
    EXPECT_EQ(program.Output().find("\x1b["), std::string::npos) << "no screen drawn";
  }
}

TEST(TerminalTest, EscEndsWithStatusZeroAndThePictureStanding) {
  Program program;
  ASSERT_NO_FATAL_FAILURE(Start(program));
  std::vector<std::string> picture = StillRows(program.Screen());
  program.Type(keys::kEsc);
  auto status = program.WaitForExit(2000ms);
  ASSERT_TRUE(status.has_value()) << "a lone Esc was not taken as Esc";
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);
  EXPECT_TRUE(program.TerminalCooked());
  EXPECT_TRUE(program.Screen().CursorVisible());
  // One line feed under the picture, for the shell's prompt, moved it up a row.
  EXPECT_EQ(StillRows(program.Screen(), -1), picture);
  EXPECT_EQ(program.Screen().ScrolledLines(), 1);
  EXPECT_FALSE(program.Screen().AlternateScreenUsed());
}

// In a 90x30 terminal the picture stands on rows 3-27, columns 6-85: a
// signal leaves it there with the cursor on row 28, column 1, as Esc does.
TEST(TerminalTest, SignalsGiveTheTerminalBackWithTheCursorBelowThePicture) {
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(signal_number);
    Program program(LaunchOptions().Size(30, 90));
    ASSERT_NO_FATAL_FAILURE(Start(program));
    ASSERT_FALSE(program.TerminalCooked());
    std::vector<std::string> picture = StillRows(program.Screen(), 2, 5);
    program.Signal(signal_number);
    auto status = program.WaitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->signal, signal_number);
    EXPECT_TRUE(program.TerminalCooked());
    EXPECT_TRUE(program.Screen().CursorVisible());
    EXPECT_EQ(StillRows(program.Screen(), 2, 5), picture);
    EXPECT_EQ(program.Screen().CursorRow(), 28);
    EXPECT_EQ(program.Screen().CursorColumn(), 1);
    EXPECT_EQ(program.Screen().ScrolledLines(), 0);
  }
}

// Ctrl+Z is a key; SIGTSTP sent from outside still stops the program.
// The stopped program's picture stays whole: the shell's words come below it.
TEST(TerminalTest, StopFromOutsideGivesTheTerminalBackAndResumingRepaints) {
  Program program(LaunchOptions().WithJobControl().Size(30, 90));
  ASSERT_NO_FATAL_FAILURE(Start(program));
  std::vector<std::string> picture = StillRows(program.Screen(), 2, 5);
  program.Signal(SIGTSTP);
  ASSERT_TRUE(program.WaitForText("[job stopped; terminal cooked]"))
      << program.Screen().ScreenText();
  EXPECT_TRUE(program.Screen().CursorVisible());
  EXPECT_EQ(StillRows(program.Screen(), 2, 5), picture);
  EXPECT_EQ(program.Screen().RowText(29, 1, 30), "[job stopped; terminal cooked]");
  program.Type("fg\r");
  ASSERT_TRUE(program.WaitUntil([&](const VirtualTerminal& screen) {
    return !screen.Contains("[job stopped") && StillRows(screen, 2, 5) == picture;
  })) << program.Screen().ScreenText();
  EXPECT_FALSE(program.TerminalCooked());
  program.Type(keys::kEsc);
  auto status = program.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->code, 0);
  EXPECT_TRUE(program.TerminalCooked());
}

// The editing keys as the terminal sends them reach the line editor of a
// prompt: menu E item 1 asks for a directory name on row 17.
TEST(TerminalTest, EditingKeysAtAPromptAsTheTerminalSendsThem) {
  Program program;
  ASSERT_NO_FATAL_FAILURE(Start(program));
  program.Type("E1");
  ASSERT_TRUE(program.WaitForRowText(17, "Enter Directory Name:")) << program.Screen().ScreenText();
  struct Step {
    std::string keys;
    std::string_view line;  // the answer as it then stands
    int column;             // where the cursor then stands
  };
  const Step steps[] = {
      {"one two three", "one two three", 35},
      {std::string(keys::kHome) + std::string(keys::kCtrlRight) + "X", "one Xtwo three", 27},
      {std::string(keys::kIns) + "YY", "one XYYo three", 29},
      {std::string(keys::kDel), "one XYY three", 29},
      {std::string(keys::kEnd) + std::string(keys::kBackspace), "one XYY thre", 34},
      {std::string(keys::kCtrlLeft) + std::string(keys::kCtrlEnd), "one XYY ", 30},
      {std::string(keys::kLeft) + std::string(keys::kLeft) + "\b", "one XY ", 27},  // ^H erases too
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.line);
    program.Type(step.keys);
    const std::string expected = "Enter Directory Name:" + std::string(step.line);
    const int end = static_cast<int>(expected.size());
    // Past the answer only blanks (erased cells) and the menu's background fill.
    auto rest_is_empty = [&](const VirtualTerminal& screen) {
      for (int column = end + 1; column <= 80; ++column) {
        const std::string cell = screen.RowText(17, column, column);
        if (cell != " " && cell != "░") return false;
      }
      return true;
    };
    ASSERT_TRUE(program.WaitUntil([&](const VirtualTerminal& screen) {
      return screen.RowText(17, 1, end) == expected && rest_is_empty(screen) &&
             screen.CursorColumn() == step.column;
    })) << program.Screen().RowText(17)
        << " cursor " << program.Screen().CursorColumn();
    EXPECT_EQ(program.Screen().CursorRow(), 17);
    EXPECT_TRUE(program.Screen().CursorVisible());
  }
}

TEST(TerminalTest, ResizeRepaintsCentredAndSmallTerminalGetsANotice) {
  Program program;
  ASSERT_NO_FATAL_FAILURE(Start(program));
  std::vector<std::string> picture = StillRows(program.Screen());

  program.Resize(20, 60);
  ASSERT_TRUE(program.WaitForRowText(1, "at least 80x25; it is 60x20"));
  for (int row = 2; row <= 20; ++row)
    EXPECT_EQ(program.Screen().RowText(row), std::string(60, ' '));

  program.Resize(27, 84);  // one row above and two columns left of the screen
  // Shrinking the emulator pushed lines off; the program must push none.
  const int scrolled = program.Screen().ScrolledLines();
  ASSERT_TRUE(program.WaitUntil([&](const VirtualTerminal& screen) {
    return StillRows(screen, 1, 2) == picture;
  })) << program.Screen().ScreenText();
  const VirtualTerminal& screen = program.Screen();
  // The border colour all around.
  TermColour border = screen.Cell(1, 1).background;
  EXPECT_FALSE(border.is_default);
  for (auto [row, column] : {std::pair{1, 84}, {27, 1}, {27, 84}, {14, 2}, {14, 83}})
    EXPECT_EQ(screen.Cell(row, column).background, border) << row << "," << column;
  EXPECT_EQ(screen.ScrolledLines(), scrolled);
}

}  // namespace
}  // namespace vk::e2e
