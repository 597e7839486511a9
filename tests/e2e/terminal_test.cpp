// The launcher and the terminal backend seen from outside: options, the first
// screen's glyphs and colours, decoded keys, and the terminal given back on
// every way out.

#include <gtest/gtest.h>

#include <csignal>

#include "e2e/harness.hpp"

namespace vk::e2e {
namespace {

constexpr std::string_view kStatusLine = " Esc ends   F2 switches 40/80 columns";

struct OptionCase {
  std::vector<std::string> arguments;
  int exit_code;
  std::string_view shown;
};

TEST(LauncherTest, AnswersOptionsWithoutTakingTheTerminal) {
  const OptionCase cases[] = {
      {{"--help"}, 0, "Usage: velkarion"},
      {{"--version"}, 0, "velkarion "},
      {{"--frobnicate"}, 2, "unknown option '--frobnicate'"},
      {{"stray"}, 2, "unexpected argument 'stray'"},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    Program program(LaunchOptions().Arguments(c.arguments));
    auto status = program.WaitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, c.exit_code);
    EXPECT_NE(program.Output().find(c.shown), std::string::npos) << program.Output();
    EXPECT_EQ(program.Output().find("\x1b["), std::string::npos) << "no screen drawn";
  }
}

TEST(TerminalTest, FirstScreenShowsBoxGlyphsInPcColoursAtBothDepths) {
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

TEST(TerminalTest, KeysArriveAsPcKeys) {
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

TEST(TerminalTest, LoneEscEndsTheProgramAndLeavesThePictureStanding) {
  Program program;
  ASSERT_TRUE(program.WaitForRowText(25, kStatusLine));
  program.Type(keys::kEsc);
  auto status = program.WaitForExit(2000ms);
  ASSERT_TRUE(status.has_value()) << "a lone Esc was not taken as Esc";
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);
  EXPECT_TRUE(program.TerminalCooked());
  EXPECT_TRUE(program.Screen().CursorVisible());
  EXPECT_TRUE(program.Screen().Contains("Velkarion keyboard test"));
  EXPECT_EQ(program.Screen().RowText(25, 1, static_cast<int>(kStatusLine.size())), kStatusLine);
  EXPECT_EQ(program.Screen().ScrolledLines(), 0);
  EXPECT_FALSE(program.Screen().AlternateScreenUsed());
}

TEST(TerminalTest, ScrollingTheKeyLogNeverMovesRow25OrTheTerminal) {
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

TEST(TerminalTest, SignalsGiveTheTerminalBack) {
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    Program program;
    ASSERT_TRUE(program.WaitForRowText(25, kStatusLine));
    ASSERT_FALSE(program.TerminalCooked());
    program.Signal(signal_number);
    auto status = program.WaitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->signal, signal_number);
    EXPECT_TRUE(program.TerminalCooked());
    EXPECT_TRUE(program.Screen().CursorVisible());
    EXPECT_TRUE(program.Screen().Contains("Velkarion keyboard test"));
  }
}

TEST(TerminalTest, CtrlZGivesTheTerminalBackAndResumingRepaints) {
  Program program(LaunchOptions().WithJobControl());
  ASSERT_TRUE(program.WaitForRowText(25, kStatusLine));
  program.Type("\x1a");
  ASSERT_TRUE(program.WaitForText("[job stopped; terminal cooked]"))
      << program.Screen().ScreenText();
  EXPECT_TRUE(program.Screen().CursorVisible());
  program.Type("fg\r");
  ASSERT_TRUE(program.WaitUntil([](const VirtualTerminal& screen) {
    return !screen.Contains("[job stopped") && screen.Contains("Velkarion keyboard test");
  })) << program.Screen().ScreenText();
  EXPECT_FALSE(program.TerminalCooked());
  program.Type("k");
  EXPECT_TRUE(program.WaitForText("Key 107 k"));
  program.Type(keys::kEsc);
  auto status = program.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->code, 0);
  EXPECT_TRUE(program.TerminalCooked());
}

TEST(TerminalTest, ResizeRepaintsCentredAndSmallTerminalGetsANotice) {
  Program program;
  ASSERT_TRUE(program.WaitForRowText(25, kStatusLine));
  program.Resize(20, 60);
  ASSERT_TRUE(program.WaitForRowText(1, "at least 80x25; it is 60x20"));
  for (int row = 2; row <= 20; ++row)
    EXPECT_EQ(program.Screen().RowText(row), std::string(60, ' '));

  program.Resize(27, 84);  // one row above and two columns left of the screen
  ASSERT_TRUE(program.WaitForRowText(26, kStatusLine));
  const VirtualTerminal& screen = program.Screen();
  EXPECT_EQ(screen.RowText(26, 3, 2 + static_cast<int>(kStatusLine.size())), kStatusLine);
  EXPECT_EQ(screen.RowText(4, 28, 28), "╔");
  EXPECT_EQ(PcColour(screen.Cell(1, 1).background), 0) << "border colour around the screen";
  EXPECT_EQ(PcColour(screen.Cell(27, 84).background), 0);
  EXPECT_EQ(screen.RowText(2, 3, 5), "░░░");
}

}  // namespace
}  // namespace vk::e2e
