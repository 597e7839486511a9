// Command actions through a real terminal, with a small script standing in
// for the interpreter COMSPEC names: its output stands below the action's
// prompt, and the key pause text below the output.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/harness.hpp"

namespace vk::e2e {
namespace {

constexpr std::string_view kMenuA = "Display Information About Professional Velkarion.";

std::string FakeComspec() {
  return (std::filesystem::path(__FILE__).parent_path() / "fake_comspec.sh").string();
}

// Answers a few DOS words with host commands: MD, CD (from DOS_ROOT), DIR...
std::string DosComspec() {
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / "platform" / "interpreter" /
          "dos_comspec.sh")
      .string();
}

// Trailing blanks of a row dropped.
std::string Row(const Program& program, int row) {
  std::string text = program.Screen().RowText(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

TEST(InterpreterE2eTest, OutputStandsBelowThePromptAndThePauseTextBelowTheOutput) {
  Program program(LaunchOptions().Environment("COMSPEC", FakeComspec()));
  ASSERT_TRUE(program.WaitForRowText(25, kMenuA)) << program.Screen().ScreenText();
  program.Type("p");  // menu " P ", item 1: the version table of a drive
  program.Type("1");
  ASSERT_TRUE(program.WaitForRowText(17, "Enter Drive Letter for file(s) Report (C:):"))
      << program.Screen().ScreenText();
  program.Type("C:\r");
  ASSERT_TRUE(program.WaitForRowText(20, "Press any key")) << program.Screen().ScreenText();
  EXPECT_EQ(program.Screen().RowText(17, 1, 45), "Enter Drive Letter for file(s) Report (C:):C:");
  EXPECT_EQ(program.Screen().RowText(18, 1, 6), "argc=2");
  EXPECT_EQ(program.Screen().RowText(19, 1, 11), "[Setver C:]");
  program.Type("x");
  EXPECT_TRUE(program.WaitForRowText(25, kMenuA)) << program.Screen().ScreenText();
}

TEST(InterpreterE2eTest, ClearedScreenShowsTheTitleTheOutputAnEmptyLineAndThePause) {
  Program program(LaunchOptions().Environment("COMSPEC", FakeComspec()));
  ASSERT_TRUE(program.WaitForRowText(25, kMenuA)) << program.Screen().ScreenText();
  program.Type("c");  // menu " C ", item 3: the system's version
  program.Type("3");
  ASSERT_TRUE(program.WaitForText("Press Any Key To Return To Velkarion..."))
      << program.Screen().ScreenText();
  EXPECT_EQ(Row(program, 9), "");
  EXPECT_EQ(Row(program, 10), "You Current Operating System Is:");
  EXPECT_EQ(Row(program, 11), "argc=2");
  EXPECT_EQ(Row(program, 12), "[ver]");
  EXPECT_EQ(Row(program, 13), "");
  EXPECT_EQ(Row(program, 14), "Press Any Key To Return To Velkarion...");
  program.Type(keys::kF1);  // an extended key closes the pause and nothing else
  EXPECT_TRUE(program.WaitForRowText(25, kMenuA)) << program.Screen().ScreenText();
}

TEST(InterpreterE2eTest, InteractiveInterpreterTakesTheKeysUntilItsExit) {
  Program program(LaunchOptions().Environment("COMSPEC", FakeComspec()));
  ASSERT_TRUE(program.WaitForRowText(25, kMenuA)) << program.Screen().ScreenText();
  program.Type("x");  // menu " X ", item 1: Shell to Dos
  program.Type("1");
  ASSERT_TRUE(program.WaitForRowText(1, "Type Exit to Return To Velkarion"));
  ASSERT_TRUE(program.WaitForRowText(2, "FAKE> ")) << program.Screen().ScreenText();
  program.Type("echo hi\r");
  EXPECT_TRUE(program.WaitForRowText(3, "ran [echo hi]")) << program.Screen().ScreenText();
  program.Type("exit\r");
  EXPECT_TRUE(program.WaitForRowText(25, kMenuA)) << program.Screen().ScreenText();
}

TEST(InterpreterE2eTest, CtrlCStopsTheCommandNotTheProgram) {
  Program program(LaunchOptions().Environment("COMSPEC", FakeComspec()));
  ASSERT_TRUE(program.WaitForRowText(25, kMenuA)) << program.Screen().ScreenText();
  program.Type("x1");
  ASSERT_TRUE(program.WaitForRowText(2, "FAKE> ")) << program.Screen().ScreenText();
  program.Type("\x03");  // the interrupt reaches the interpreter, which ends
  EXPECT_TRUE(program.WaitForRowText(25, kMenuA)) << program.Screen().ScreenText();
  EXPECT_FALSE(program.WaitForExit(std::chrono::milliseconds(200)).has_value());
  program.Type(keys::kEsc);
  const auto status = program.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->code, 0);
}

// A directory made and changed into by separate Runs is current for the next
// Run and for the program itself: the settings file that stands there (as a
// settings file of that directory) is the one saved.
TEST(InterpreterE2eTest, DirectoryChangedByOneRunHoldsForTheNextAndForTheSettingsFile) {
  const std::filesystem::path start =
      std::filesystem::temp_directory_path() / ("vk-cd-journey-" + std::to_string(::getpid()));
  std::filesystem::remove_all(start);
  std::filesystem::create_directories(start);
  Program program(LaunchOptions()
                      .In(start.string())
                      .Environment("COMSPEC", DosComspec())
                      .Environment("DOS_ROOT", start.string()));
  ASSERT_TRUE(program.WaitForRowText(25, kMenuA)) << program.Screen().ScreenText();
  program.Type("e1");  // Make Directory: MD sub dir
  ASSERT_TRUE(program.WaitForRowText(17, "Enter Directory Name:"));
  program.Type("sub dir\r");
  ASSERT_TRUE(program.WaitForRowText(25, kMenuA)) << program.Screen().ScreenText();
  std::ofstream(start / "sub dir" / "Menu.dat", std::ios::binary) << "9,4,14,3,1,0,1,\"\xB1\"\r\n";
  program.Type("e4");  // Change Directory: Cd\sub dir
  ASSERT_TRUE(program.WaitForRowText(17, "Enter Directory To Change To:"));
  program.Type("sub dir\r");
  ASSERT_TRUE(program.WaitForRowText(25, kMenuA)) << program.Screen().ScreenText();
  program.Type("d9");  // the answer is the line: a bare cd shows the directory
  ASSERT_TRUE(program.WaitForRowText(17, "Enter Drive Letter To Chabge To (A:):"));
  program.Type("cd\r");
  EXPECT_TRUE(program.WaitForRowText(18, (start / "sub dir").string()))
      << program.Screen().ScreenText();
  ASSERT_TRUE(program.WaitForRowText(25, kMenuA)) << program.Screen().ScreenText();
  program.Type("b5");  // save the settings
  program.Settle();
  std::ifstream saved(start / "sub dir" / "Menu.dat", std::ios::binary);
  std::string line;
  std::getline(saved, line);
  EXPECT_EQ(line, "14,1,2,0,1,1,0,\"\xB0\"\r");  // the settings of this run
  EXPECT_FALSE(std::filesystem::exists(start / "Menu.dat"));
  program.Type(keys::kEsc);
  EXPECT_TRUE(program.WaitForExit().has_value());
  std::filesystem::remove_all(start);
}

}  // namespace
}  // namespace vk::e2e
