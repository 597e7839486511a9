// Menu.dat through the real binary: a file-size limit, a settings file that
// is a symbolic link, a fill field left empty, and files of that name that are
// not settings files, which start-up and the save item leave alone.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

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

// Menu " B " item 1 sets the background to 2; item 5 saves.
void SaveBackgroundTwo(Program& program) {
  program.Type("b1");  // Back Ground Color
  ASSERT_TRUE(program.WaitForText("-->"));
  program.Type("2\r");
  ASSERT_TRUE(program.WaitUntil(
      [](const VirtualTerminal& screen) { return PcColour(screen.Cell(15, 40).background) == 2; }));
  program.Type("b5");
  program.Settle();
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
  EXPECT_TRUE(fs::is_empty(program.SettingsDirectory()));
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
  ASSERT_NO_FATAL_FAILURE(SaveBackgroundTwo(program));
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

// Every entry under `root`: a link as its target, a file as its bytes.
std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(entry.path(), root).string();
    if (entry.is_symlink()) {
      tree[name] = "link to " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_regular_file()) {
      tree[name] = ReadFile(entry.path());
    } else {
      tree[name] = "directory";
    }
  }
  return tree;
}

struct ForeignCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>>
      files;  // path under the scratch directory, bytes
  std::vector<std::pair<std::string, std::string>> links;  // link, target
  friend void PrintTo(const ForeignCase& c, std::ostream* out) { *out << c.name; }
};

class ForeignMenuDatTest : public ::testing::TestWithParam<ForeignCase> {};

// A Menu.dat in the current directory that does not read as a settings file
// is never written: start-up takes the defaults and writes them in the
// settings directory, and the save item saves there.
TEST_P(ForeignMenuDatTest, IsLeftAsItIsAndTheSettingsDirectoryServes) {
  const ForeignCase& c = GetParam();
  ScratchDirectory dir("settings-e2e");
  fs::create_directories(dir.path() / "run");
  for (const auto& [path, bytes] : c.files) WriteFile(dir.path() / path, bytes);
  for (const auto& [link, target] : c.links) fs::create_symlink(target, dir.path() / link);
  const std::map<std::string, std::string> before = Tree(dir.path());
  Program program(LaunchOptions{}.In((dir.path() / "run").string()).Arguments({"--mute"}));
  ASSERT_TRUE(program.WaitForRowText(25, kMenuA)) << program.Screen().ScreenText();
  EXPECT_EQ(PcColour(program.Screen().Cell(15, 40).foreground), 14);  // the defaults
  EXPECT_EQ(PcColour(program.Screen().Cell(15, 40).background), 1);
  const std::string saved = program.SettingsDirectory() + "/Menu.dat";
  EXPECT_EQ(ReadFile(saved), "14,1,2,0,1,1,0,\"\xB0\"\r\n");
  ASSERT_NO_FATAL_FAILURE(SaveBackgroundTwo(program));
  ExpectCleanExit(program);
  EXPECT_EQ(Tree(dir.path()), before);
  EXPECT_EQ(ReadFile(saved), "14,2,2,0,1,1,0,\"\xB0\"\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Planted, ForeignMenuDatTest,
    ::testing::Values(
        ForeignCase{"LinkToAnotherFile",
                    {{"victim.txt", "the user's own words\n"}},
                    {{"run/Menu.dat", "../victim.txt"}}},
        ForeignCase{"LinkLeadingNowhere", {}, {{"run/Menu.dat", "../made-by-start-up"}}},
        ForeignCase{"AnotherProgramsFile",
                    {{"run/Menu.dat", "[Menu]\r\nItem1=Edit,1,2,3,4,5,6,7\r\n"}},
                    {}},
        ForeignCase{"ShortLine", {{"run/Menu.dat", "9,4,14\r\n"}}, {}},
        ForeignCase{"NotANumber", {{"run/Menu.dat", "9,4,x,3,1,0,1,\"\xB1\"\r\n"}}, {}},
        ForeignCase{"LargerThanASettingsFile",
                    {{"run/Menu.dat", "9,4,14,3,1,0,1,\"\xB1\"\r\n" + std::string(1100, 'x')}},
                    {}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace vk::e2e
