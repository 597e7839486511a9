// The menu screen with each menu pulled down, the closing screen and the
// sixteen text pages as they stand over the menu, each compared whole (text,
// colours, cursor) with its reviewed golden. The program runs from start-up
// on a fake clock standing at 10:00:00 on 7 March 1996.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "app/application.hpp"
#include "app_fixture.hpp"
#include "console/keys.hpp"
#include "console/sound.hpp"
#include "support/screen_dump.hpp"
#include "sysinfo/fake_machine.hpp"

namespace vk::test {
namespace {

struct GoldenCase {
  std::string name;  // the golden under app/
  // One key per character; '>' is the Right arrow and '.' lets 0.1 s pass
  // first, so the menu's wait writes the date and the time.
  std::string keys;
  // The screen as it stood when this key (from 0) was taken; empty: the
  // screen the program leaves.
  std::optional<std::size_t> at_key;
  std::string settings_line = {};  // Menu.dat before the start; empty: none
  std::string options = {};        // options.ini before the start; empty: none
};

// Labels of every width up to the slot's, in code page 437 and in UTF-8, and
// slots left as they are.
const std::string kOptionsS =
    "[S2]\nlabel = Backup Directory\nrun = xcopy *.* a: /e\n"
    "[S3]\nlabel = Disk Space\nrun = df\n"
    "[S4]\nlabel = X\nrun = x\n"
    "[S6]\nlabel = \x82t\x82 \xDB\xB1\nrun = y\n"
    "[S9]\nlabel = Last Of Menu S\nrun = z\n";
const std::string kOptionsU =
    "[U9]\nlabel = Ninth\nrun = 9\n"
    "[U1]\nlabel = Search A File\nask = Enter Text:\nrun = find \"%1\" *.*\n"
    "[U2]\nlabel = \xC3\xA9t\xC3\xA9 \xE2\x96\x88\xE2\x96\x92\nrun = 2\n"
    "[U3]\nlabel = Sixteen Chars Ok\nrun = 3\n"
    "[U5]\nlabel = Five\nrun = 5\n";
// Its line 18 is the first problem: U6 is left out, the rest are read.
const std::string kOptionsUWithProblems =
    kOptionsU + "[U6]\nlabel = Seventeen Chars No\nrun = 6\n[U7]\nlabel = Seven\n";

void PrintTo(const GoldenCase& c, std::ostream* out) {
  *out << c.name;
}

std::vector<GoldenCase> AllCases() {
  std::vector<GoldenCase> cases;
  for (int menu = 0; menu < 24; ++menu) {
    const std::string letter(1, static_cast<char>('A' + menu));
    cases.push_back(
        {"menu/" + letter, "." + std::string(static_cast<std::size_t>(menu), '>') + "\x1b", {}});
  }
  cases.push_back({"menu/top_position_9_menu_B", ".>\x1b", {}, "14,1,2,9,1,1,0,\"\xB0\"\r\n"});
  cases.push_back({"menu/own_colours_and_fill", ".>>>\x1b", {}, "9,4,14,3,1,0,1,\"\xB1\"\r\n"});
  cases.push_back({"menu/S_with_options", "." + std::string(18, '>') + "\x1b", {}, {}, kOptionsS});
  cases.push_back({"menu/U_with_options", "." + std::string(20, '>') + "\x1b", {}, {}, kOptionsU});
  // The first problem of the file over the first menu, until a key.
  cases.push_back({"menu/options_problem_at_start", "k\x1b", 0, {}, kOptionsUWithProblems});
  cases.push_back({"closing_screen", "c1", {}});
  const struct {
    const char* page;
    const char* keys;
    std::size_t at_key;
  } pages[] = {
      {"AboutPage1", "1kk\x1b", 1},       {"AboutPage2", "1kk\x1b", 2},
      {"KeysPage", "2k\x1b", 1},          {"HeritagePage", "3k\x1b", 1},
      {"DisclaimerPage", "4k\x1b", 1},    {"WarningPage", "5k\x1b", 1},
      {"ReadmePage", "6k\x1b", 1},        {"DebugPage", "j8k\x1b", 2},
      {"BackColorPage", "b1\r\x1b", 2},   {"ForeColorPage", "b2\r\x1b", 2},
      {"HighLitePage", "b3\r\x1b", 2},    {"BackCharPage", "b4\r\x1b", 2},
      {"TopPositionPage", "b6\r\x1b", 2}, {"TimePage", "b7k\x1b", 2},
      {"DatePage", "b8k\x1b", 2},         {"BlankPage", "b9k\x1b", 2},
  };
  for (const auto& page : pages) {
    cases.push_back({std::string("pages/") + page.page, page.keys, page.at_key});
  }
  return cases;
}

class AppGolden : public testing::TestWithParam<GoldenCase> {
 protected:
  AppGolden() { keys.console = &console; }
  FakeClock clock;
  ScriptedKeys script{clock};
  ObservedKeys keys{script};
  RecordingDisplay display;
  Console console{keys, display, clock};
  TempDirectory dir;
  RecordingSink sink;
  SoundService sound{clock, sink};
  RecordingInterpreter interpreter;
  RecordingRenamer renamer;
  FakeMachine machine;
  AppServices services{console, sound, interpreter, machine, renamer, dir.Location()};
};

TEST_P(AppGolden, MatchesItsGolden) {
  const GoldenCase& c = GetParam();
  if (!c.settings_line.empty()) dir.Write(c.settings_line);
  if (!c.options.empty()) std::ofstream(dir.path() / "options.ini", std::ios::binary) << c.options;
  for (char key : c.keys) {
    if (key == '>') {
      script.Extended(scan::kRight);
    } else if (key == '.') {
      script.After(0.1);
    } else {
      script.Press(std::string(1, key));
    }
  }
  RunApplication(services);
  EXPECT_TRUE(script.Empty());
  const Screen& shown = c.at_key ? keys.seen.at(*c.at_key) : console.GetScreen();
  ExpectGolden("app/" + c.name, ScreenDump(shown));
}

INSTANTIATE_TEST_SUITE_P(Screens, AppGolden, testing::ValuesIn(AllCases()), [](const auto& p) {
  std::string name = p.param.name;
  for (char& ch : name) {
    if (ch == '/') ch = '_';
  }
  return name;
});

}  // namespace
}  // namespace vk::test
