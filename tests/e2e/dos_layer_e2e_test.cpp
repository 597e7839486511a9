// The built-in DOS command layer through the real binary, COMSPEC empty: a
// paged listing from menu " G " and the interactive prompt of "Shell to Dos",
// where Ctrl-C abandons a line being typed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/harness.hpp"

namespace vk::e2e {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMenuA = "Display Information About Professional Velkarion.";

std::string Row(const Program& program, int row) {
  std::string text = program.Screen().RowText(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The DOS form of a host directory on drive C: (the root file system).
std::string DosForm(const fs::path& path) {
  std::string form = "C:";
  for (const fs::path& part : path.relative_path()) form += "\\" + part.string();
  return form;
}

TEST(DosLayerE2eTest, SortByNameShowsTheListingPageByPageThenReturnsAfterTheKey) {
  Program program(LaunchOptions().Environment("COMSPEC", ""));
  ASSERT_TRUE(program.WaitForRowText(25, kMenuA)) << program.Screen().ScreenText();
  const fs::path here = program.WorkingDirectory();
  for (int i = 1; i <= 40; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "file%02d.txt", i);
    std::ofstream(here / name) << std::string(static_cast<std::size_t>(i), 'x');
  }
  program.Type("g1");  // Sort By Name: Dir /P /O:N
  ASSERT_TRUE(program.WaitForRowText(24, "Press any key to continue . . ."))
      << program.Screen().ScreenText();
  EXPECT_EQ(Row(program, 3), " Directory of " + DosForm(fs::canonical(here)));
  EXPECT_EQ(Row(program, 4), "");
  EXPECT_EQ(Row(program, 5).substr(0, 20), ".              <DIR>");
  EXPECT_EQ(Row(program, 6).substr(0, 20), "..             <DIR>");
  EXPECT_EQ(Row(program, 7).substr(0, 26), "FILE01   TXT             1");
  EXPECT_EQ(Row(program, 23).substr(0, 26), "FILE17   TXT            17");
  program.Type(" ");
  ASSERT_TRUE(program.WaitForText("(continuing ")) << program.Screen().ScreenText();
  ASSERT_TRUE(program.WaitForText("Press any key to continue . . ."))
      << program.Screen().ScreenText();
  program.Type(" ");
  // The last page: the rest of the files, the totals, then the
  // item's own pause below them.
  ASSERT_TRUE(program.WaitUntil([](const VirtualTerminal& screen) {
    for (int row = 1; row <= 24; ++row) {
      if (screen.RowText(row).rfind("Press any key ", 0) == 0 &&
          screen.RowText(row).find("continue") == std::string::npos)
        return true;
    }
    return false;
  })) << program.Screen().ScreenText();
  EXPECT_TRUE(program.Screen().Contains("40 file(s)")) << program.Screen().ScreenText();
  EXPECT_TRUE(program.Screen().Contains("bytes free")) << program.Screen().ScreenText();
  program.Type("k");
  EXPECT_TRUE(program.WaitForRowText(25, kMenuA)) << program.Screen().ScreenText();
  program.Type(keys::kEsc);
  EXPECT_TRUE(program.WaitForExit().has_value());
}

TEST(DosLayerE2eTest, ShellToDosShowsThePromptRunsDirAndReturnsOnExit) {
  Program program(LaunchOptions().Environment("COMSPEC", ""));
  ASSERT_TRUE(program.WaitForRowText(25, kMenuA)) << program.Screen().ScreenText();
  const std::string prompt = DosForm(fs::canonical(program.WorkingDirectory())) + ">";
  std::ofstream(fs::path(program.WorkingDirectory()) / "Long File Name.txt") << "12345";
  program.Type("x1");  // Shell to Dos
  ASSERT_TRUE(program.WaitForRowText(1, "Type Exit to Return To Velkarion"));
  ASSERT_TRUE(program.WaitForRowText(3, prompt)) << program.Screen().ScreenText();
  EXPECT_EQ(Row(program, 2), "");
  // The cursor waits after the prompt (it may reach the terminal just after the text).
  EXPECT_TRUE(program.WaitUntil([&](const VirtualTerminal& screen) {
    return screen.CursorRow() == 3 && screen.CursorColumn() == static_cast<int>(prompt.size()) + 1;
  })) << program.Screen().CursorRow()
      << "," << program.Screen().CursorColumn();
  // Ctrl-C abandons the line being typed: nothing is deleted.
  program.Type("del *.*");
  program.Type("\x03");
  ASSERT_TRUE(program.WaitForRowText(3, prompt + "del *.*^C")) << program.Screen().ScreenText();
  ASSERT_TRUE(program.WaitForRowText(5, prompt)) << program.Screen().ScreenText();
  program.Type("dir\r");
  ASSERT_TRUE(program.WaitForText("bytes free")) << program.Screen().ScreenText();
  EXPECT_TRUE(
      program.Screen().Contains("LONGFI~1 TXT             5"))  // the alias beside the long name
      << program.Screen().ScreenText();
  EXPECT_TRUE(program.Screen().Contains(" Long File Name.txt")) << program.Screen().ScreenText();
  program.Type("exit\r");
  EXPECT_TRUE(program.WaitForRowText(25, kMenuA)) << program.Screen().ScreenText();
  program.Type(keys::kEsc);
  EXPECT_TRUE(program.WaitForExit().has_value());
}

// The one-line refusal of a disk tool stands until a key, so it can be read
// before the menu comes back.
TEST(DosLayerE2eTest, ARefusalTheMenuWouldPaintOverIsHeldForAKey) {
  Program program(LaunchOptions().Environment("COMSPEC", ""));
  ASSERT_TRUE(program.WaitForRowText(25, kMenuA)) << program.Screen().ScreenText();
  program.Type("h1");  // Format Disk
  ASSERT_TRUE(program.WaitForText("Enter Drive Letter To Format (A:):"))
      << program.Screen().ScreenText();
  program.Type("A:\r");
  ASSERT_TRUE(program.WaitForRowText(1, "FORMAT is not provided on this host"))
      << program.Screen().ScreenText();
  EXPECT_TRUE(program.WaitForRowText(2, "Press any key to continue . . ."))
      << program.Screen().ScreenText();
  program.Type("k");
  EXPECT_TRUE(program.WaitForRowText(25, kMenuA)) << program.Screen().ScreenText();
  program.Type(keys::kEsc);
  EXPECT_TRUE(program.WaitForExit().has_value());
}

}  // namespace
}  // namespace vk::e2e
