// Terminals and locales through the real binary: a terminal that cannot
// place the cursor, one without a terminfo entry, and a locale whose
// character set is not UTF-8, for the picture and for the report.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "e2e/harness.hpp"
#include "e2e/scratch_directory.hpp"

namespace vk::e2e {
namespace {

constexpr std::string_view kMenuA = "Display Information About Professional Velkarion.";

bool AllAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

std::string Written(const Program& program) {
  std::string text = program.Output();
  std::erase(text, '\r');
  return text;
}

TEST(TerminalKindE2eTest, ATerminalThatCannotPlaceTheCursorGetsAMessageAndStatusOne) {
  Program program(LaunchOptions().Environment("TERM", "dumb"));
  const auto status = program.WaitForExit();
  ASSERT_TRUE(status.has_value()) << program.Screen().ScreenText();
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 1);
  EXPECT_EQ(Written(program),
            "velkarion: the terminal TERM=dumb cannot move the cursor (its terminfo entry has no "
            "cup); run the program in one that can, or with --window\n");
  EXPECT_TRUE(program.TerminalCooked());
}

TEST(TerminalKindE2eTest, AnUnknownTerminalIsDrawnAsAnXtermAndToldAfterTheEnd) {
  ScratchDirectory dir("terminal-kind");
  const std::string errors = (dir / "stderr.txt").string();
  auto said = [&errors] {
    std::ifstream file(errors);
    return std::string{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  };
  Program program(LaunchOptions()
                      .Environment("TERM", "vk-no-such-terminal")
                      .ErrorsTo(errors)
                      .Arguments({"--mute"}));
  ASSERT_TRUE(program.WaitForRowText(25, kMenuA)) << program.Screen().ScreenText();
  EXPECT_EQ(program.Screen().RowText(2, 5, 10), " A  B ");
  EXPECT_EQ(said(), "") << "nothing over the picture";
  program.Type(keys::kEsc);
  const auto status = program.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->code, 0);
  EXPECT_EQ(said(),
            "velkarion: TERM=vk-no-such-terminal has no terminfo entry: the picture was drawn as "
            "for an xterm\n");
}

// The picture's bytes are all ASCII; the emulator shows the line-drawing set
// as box characters and its checker board for the fill.
TEST(TerminalKindE2eTest, ALocaleThatIsNotUtf8GetsLineDrawingAndAscii) {
  Program program(LaunchOptions().Environment("LC_ALL", "C").Arguments({"--mute"}));
  ASSERT_TRUE(program.WaitForRowText(25, kMenuA)) << program.Screen().ScreenText();
  program.Settle();
  const VirtualTerminal& screen = program.Screen();
  EXPECT_EQ(screen.RowText(1, 3, 4), "┌>");  // the frame, the date's pointer
  EXPECT_EQ(screen.Cell(15, 40).text, "▒");
  EXPECT_EQ(PcColour(screen.Cell(15, 40).foreground), 14);
  EXPECT_TRUE(AllAscii(program.Output()));
  program.Type(keys::kEsc);
  ASSERT_TRUE(program.WaitForExit().has_value());
}

TEST(TerminalKindE2eTest, TheReportUnderALocaleThatIsNotUtf8IsAscii) {
  Program program(
      LaunchOptions().Environment("LANG", "C").Arguments({"--machine", "at-286", "--report"}));
  const auto status = program.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->code, 0);
  const std::string report = Written(program);
  EXPECT_TRUE(AllAscii(report));
  EXPECT_TRUE(report.starts_with("Hardware Information\n+" + std::string(78, '-') + "+\n"))
      << report.substr(0, 200);
  EXPECT_NE(report.find("\n|  BIOS Category     : IBM AT or compatible"), std::string::npos);
  EXPECT_NE(report.find("\n+-------------------------------+-------------+"), std::string::npos);
}

}  // namespace
}  // namespace vk::e2e
