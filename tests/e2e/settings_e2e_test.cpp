// Menu.dat through the real binary: a file-size limit, a settings file that
// is a symbolic link, and a fill field left empty.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "e2e/harness.hpp"
#include "e2e/scratch_directory.hpp"

namespace vk::e2e {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMenuA = "Display Information About Professional Velkarion.";

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

void ExpectCleanExit(Program& program) {
  program.Type(keys::kEsc);
  const auto status = program.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(status->exited) << "signal " << status->signal;
  EXPECT_EQ(status->code, 0);
  EXPECT_TRUE(program.TerminalCooked());
}

TEST(SettingsE2eTest, FileSizeLimitMakesTheSaveFailInsteadOfEndingTheProgram) {
  ScratchDirectory dir("settings-e2e");
  Program program(LaunchOptions{}.In(dir.path().string()).FileSizeLimit(0).Arguments({"--mute"}));
  // The start-up write of the defaults fails quietly; the menu comes up.
  ASSERT_TRUE(program.WaitForRowText(25, kMenuA)) << program.Screen().ScreenText();
  program.Type("b5");  // SAVE MENU OPTIONS
  ASSERT_TRUE(program.WaitForRowText(25, "Settings not saved")) << program.Screen().ScreenText();
  EXPECT_NE(program.Screen().RowText(25).find("File too large"), std::string::npos)
      << program.Screen().RowText(25);
  program.Type("x");
  ASSERT_TRUE(program.WaitForRowText(25, kMenuA)) << program.Screen().ScreenText();
  ExpectCleanExit(program);
  EXPECT_EQ(dir.Entries(), 0);  // neither Menu.dat nor a temporary file
}

TEST(SettingsE2eTest, SavingThroughALinkWritesTheFileItLeadsTo) {
  ScratchDirectory dir("settings-e2e");
  fs::create_directories(dir.path() / "run");
  fs::create_directories(dir.path() / "store");
  WriteFile(dir.path() / "store" / "real.dat", "9,4,14,3,1,0,1,\"\xB1\"\r\n");
  fs::create_symlink("../store/real.dat", dir.path() / "run" / "Menu.dat");
  Program program(LaunchOptions{}.In((dir.path() / "run").string()).Arguments({"--mute"}));
  ASSERT_TRUE(program.WaitForRowText(25, kMenuA));
  EXPECT_EQ(PcColour(program.Screen().Cell(15, 40).background), 4);  // read through the link
  program.Type("b1");                                                // Back Ground Color
  ASSERT_TRUE(program.WaitForText("-->"));
  program.Type("2\r");
  ASSERT_TRUE(program.WaitUntil(
      [](const VirtualTerminal& screen) { return PcColour(screen.Cell(15, 40).background) == 2; }));
  program.Type("b5");
  program.Settle();
  ExpectCleanExit(program);
  EXPECT_TRUE(fs::is_symlink(dir.path() / "run" / "Menu.dat"));
  EXPECT_EQ(ReadFile(dir.path() / "store" / "real.dat"), "9,2,14,3,1,0,1,\"\xB1\"\r\n");
  EXPECT_EQ(dir.Entries("run"), 1);
  EXPECT_EQ(dir.Entries("store"), 1);
}

TEST(SettingsE2eTest, EmptyFillFieldKeepsTheOtherSettingsAndTheFile) {
  ScratchDirectory dir("settings-e2e");
  const std::string line = "9,4,14,3,1,0,1,\r\n";
  WriteFile(dir.path() / "Menu.dat", line);
  Program program(LaunchOptions{}.In(dir.path().string()).Arguments({"--mute"}));
  ASSERT_TRUE(program.WaitForRowText(25, kMenuA));
  const VirtualTerminal& screen = program.Screen();
  EXPECT_EQ(PcColour(screen.Cell(15, 40).foreground), 9);
  EXPECT_EQ(PcColour(screen.Cell(15, 40).background), 4);
  EXPECT_EQ(screen.Cell(15, 40).text, "░");       // the default fill
  EXPECT_EQ(screen.RowText(5, 5, 10), " A  B ");  // the bar three rows down
  ExpectCleanExit(program);
  EXPECT_EQ(ReadFile(dir.path() / "Menu.dat"), line);
}

}  // namespace
}  // namespace vk::e2e
