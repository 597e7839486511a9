// Command actions through a real terminal, with a small script standing in
// for the interpreter COMSPEC names: its output stands below the action's
// prompt, and the key pause text below the output.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/harness.hpp"

namespace vk::e2e {
namespace {

constexpr std::string_view kMenuA = "Display Information About Professional Velkarion.";

std::string FakeComspec() {
  return (std::filesystem::path(__FILE__).parent_path() / "fake_comspec.sh").string();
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

}  // namespace
}  // namespace vk::e2e
