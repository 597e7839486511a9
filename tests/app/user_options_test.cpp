// The user's options file through the whole program: a filled slot runs its
// entry and an empty one does nothing; menu " W " item 9 writes SYSTEM.TXT
// only once every slot is filled.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/application.hpp"
#include "app/options_file.hpp"
#include "app/system_report.hpp"
#include "app_fixture.hpp"
#include "console/sound.hpp"
#include "sysinfo/fake_machine.hpp"

namespace vk {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

std::string ReadAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// An entry for every slot, each running its own section name.
std::string EverySlot() {
  std::string file;
  for (const OptionSlot& slot : OptionSlots()) {
    const std::string name = {static_cast<char>('A' + slot.code / 10),
                              static_cast<char>('0' + slot.code % 10)};
    file += "[" + name + "]\nlabel = Slot " + name + "\nrun = echo " + name + "\n";
  }
  return file;
}

constexpr std::string_view kWritten =
    "---   All Dos System Info. Was Gathered And Printed to SYSTEM.TXT            ---";
constexpr std::string_view kNotice =
    "---   This Function will wait until the rest of the menu options are full    ---";

class UserOptionsTest : public ::testing::Test {
 protected:
  // The program runs in the test's directory: SYSTEM.TXT is written there.
  UserOptionsTest() : saved_(fs::current_path()) {
    fs::current_path(dir.path());
    keys.console = &console;
  }
  ~UserOptionsTest() override { fs::current_path(saved_); }

  void WriteOptions(const std::string& text) {
    std::ofstream(dir.path() / "options.ini", std::ios::binary) << text;
  }
  // Row `row` as it stood when key `index` (from 0) was taken.
  std::string RowAtKey(std::size_t index, int row) {
    return index < keys.seen.size() ? test::RowText(keys.seen[index], row) : "(no such key)";
  }

  test::TempDirectory dir;
  test::FakeClock clock;
  test::ScriptedKeys script{clock};
  test::ObservedKeys keys{script};
  test::RecordingDisplay display;
  Console console{keys, display, clock};
  test::RecordingSink sink;
  SoundService sound{clock, sink};
  test::RecordingInterpreter interpreter;
  test::RecordingRenamer renamer;
  test::FakeMachine machine;
  AppServices services{console, sound, interpreter, machine, renamer, dir.Location()};

 private:
  fs::path saved_;
};

TEST_F(UserOptionsTest, AFilledSlotRunsItsEntryAndAnEmptyOneDoesNothing) {
  WriteOptions(
      "[U1]\nlabel = Search\nask = Enter Text:\nask = Enter File:\nrun = find \"%1\" %2\n"
      "run = ver\npause = key\n");
  script.Type("u1").Line("word").Line("A.TXT").Press("k");
  script.Type("u2").Type("s5").After(0.5).Esc();
  EXPECT_EQ(RunApplication(services), 0);
  EXPECT_EQ(interpreter.lines, (Lines{"find \"word\" A.TXT", "ver"}));
  EXPECT_TRUE(script.Empty());
}

// The current directory's options.ini serves when it names a slot, as a
// Menu.dat there serves when it reads as settings; else the settings
// directory's; with neither, the slots stay reserved.
TEST_F(UserOptionsTest, TheOptionsFileIsTheCurrentDirectorysWhenItIsOurs) {
  const fs::path here = dir.path() / "here", settings = dir.path() / "settings";
  fs::create_directories(here);
  fs::create_directories(settings);
  services.settings = {settings, here};
  const std::string ours = "[U1]\nlabel = Settings\nrun = ver\n";
  struct Case {
    std::string in_settings;
    std::string in_current;
    Lines lines;
  };
  const Case cases[] = {
      {ours, "", {"ver"}},
      {ours, "[General]\nname = another program's\n", {"ver"}},
      {ours, "# ours\n[U1]\nlabel = Here\nrun = cd\n", {"cd"}},
      {"", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in_current);
    for (const auto& [text, directory] :
         {std::pair{c.in_settings, settings}, {c.in_current, here}}) {
      fs::remove(directory / "options.ini");
      if (!text.empty()) std::ofstream(directory / "options.ini") << text;
    }
    interpreter.lines.clear();
    keys.seen.clear();
    script.Type("u1w9").After(1).Esc();
    RunApplication(services);
    EXPECT_EQ(interpreter.lines, c.lines);
    EXPECT_EQ(RowAtKey(4, 18), kNotice) << "as the Esc comes";
    EXPECT_TRUE(script.Empty());
  }
}

// With one slot short (an entry left out for its problem) the item keeps its
// notice; with all 35 it writes the report, as --report does, and says so.
TEST_F(UserOptionsTest, GatherSystemInfoWaitsForEverySlotThenWritesSystemTxt) {
  const std::string all = EverySlot();
  WriteOptions(all + "[W8]\n");  // W8 twice: left out
  script.After(4).Type("w9").After(1).Esc();
  RunApplication(services);
  EXPECT_EQ(RowAtKey(2, 18), kNotice);
  EXPECT_FALSE(fs::exists(dir.path() / kSystemInfoFileName));

  WriteOptions(all);
  std::ofstream(dir.path() / kSystemInfoFileName) << "an older report";
  keys.seen.clear();
  script.Type("w9").After(1).Esc();
  RunApplication(services);
  EXPECT_EQ(RowAtKey(2, 18), kWritten);
  EXPECT_EQ(ReadAll(dir.path() / kSystemInfoFileName), SystemReport(machine));
  EXPECT_TRUE(interpreter.lines.empty());
}

TEST_F(UserOptionsTest, ASystemTxtThatCannotBeReplacedIsAFailureOnRow25) {
  WriteOptions(EverySlot());
  fs::create_directory(dir.path() / kSystemInfoFileName);
  script.Type("w9").After(1).Press("k").Esc();
  RunApplication(services);
  EXPECT_TRUE(RowAtKey(2, 25).starts_with(" SYSTEM.TXT not written: ")) << RowAtKey(2, 25);
  EXPECT_NE(RowAtKey(2, 18), kWritten);
  EXPECT_TRUE(fs::is_directory(dir.path() / kSystemInfoFileName));
  EXPECT_TRUE(script.Empty());
}

}  // namespace
}  // namespace vk
