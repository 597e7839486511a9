// One transcript of every command action, compared with its reviewed golden:
// the prompts as they stood when each answer was entered, the lines handed to
// the interpreter (with the row their output starts on and the time), whether
// the menu picture was cleared, how the action ends (at what time, whether it
// took the key offered late) and the rows it leaves changed.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "action_harness.hpp"
#include "console/failure.hpp"
#include "support/screen_dump.hpp"

namespace vk {
namespace {

namespace fs = std::filesystem;
using test::RowText;

// The answers typed for each action: plain ones, empty ones where an empty
// answer changes what is handed over, and both ways through a confirmation.
struct Script {
  int code;
  std::vector<std::string> answers;
};

const Script kScripts[] = {
    {22, {}},
    {23, {}},
    {24, {}},
    {25, {}},
    {26, {}},
    {27, {}},
    {28, {}},
    {29, {}},
    {39, {"B:"}},
    {41, {"DOCS"}},
    {42, {"OLD"}},
    {43, {"OLDDIR", "NEWDIR"}},
    {44, {""}},
    {45, {"EMPTY.TXT"}},
    {46, {"A.TXT", ""}},
    {47, {"B.TXT"}},
    {48, {"OLD.TXT", "NEW.TXT"}},
    {49, {}},
    {51, {"F.TXT"}},
    {52, {""}},
    {53, {"F.TXT"}},
    {54, {"F.TXT"}},
    {55, {"F.TXT"}},
    {56, {"F.TXT"}},
    {57, {"F.TXT"}},
    {58, {"F.TXT"}},
    {59, {}},
    {61, {}},
    {62, {}},
    {63, {}},
    {64, {}},
    {65, {}},
    {66, {}},
    {67, {}},
    {68, {}},
    {69, {}},
    {71, {"A:"}},
    {72, {"A:"}},
    {73, {}},
    {74, {"C:"}},
    {75, {""}},
    {76, {"C:"}},
    {77, {"C:"}},
    {78, {""}},
    {79, {"A:"}},
    {81, {"A: B:"}},
    {82, {"A: B:"}},
    {83, {""}},
    {84, {}},
    {85, {}},
    {86, {}},
    {87, {}},
    {88, {"SOUND=C:\\SB"}},
    {89, {""}},
    {91, {"A:DOS"}},
    {92, {"README"}},
    {93, {"A=B"}},
    {94, {"\"dos\"", "F.TXT"}},
    {95, {"C:*.DOC A:"}},
    {96, {"A: C:"}},
    {97, {}},
    {99, {"C:\\"}},
    {101, {"B.EXE B.COM"}},
    {102, {}},
    {103, {}},
    {104, {}},
    {105, {}},
    {106, {}},
    {107, {}},
    {108, {}},
    {109, {}},
    {111, {}},
    {112, {}},
    {113, {"C:"}},
    {114, {}},
    {115, {}},
    {116, {}},
    {117, {}},
    {118, {}},
    {119, {}},
    {121, {}},
    {122, {}},
    {123, {""}},
    {124, {"40"}},
    {125, {""}},
    {126, {}},
    {127, {}},
    {128, {}},
    {129, {}},
    {131, {"A:"}},
    {132, {"A:"}},
    {133, {}},
    {134, {"y", "A:"}},
    {134, {"N"}},
    {135, {"Y", ""}},
    {136, {"y", "A:", "720"}},
    {136, {"yes"}},
    {137, {"Y", "A:", "80", "9"}},
    {138, {}},
    {139, {}},
    {141, {}},
    {142, {}},
    {143, {}},
    {144, {}},
    {145, {}},
    {146, {}},
    {147, {"A C:"}},
    {148, {}},
    {149, {}},
    {151, {"C:"}},
    {152, {"C:\\DOS", "MSD.EXE", "5.00"}},
    {153, {"C:\\DOS", ""}},
    {154, {}},
    {155, {}},
    {156, {}},
    {157, {"1024"}},
    {158, {}},
    {159, {}},
    {161, {}},
    {162, {}},
    {163, {}},
    {164, {}},
    {165, {""}},
    {166, {}},
    {167, {"1", "2"}},
    {168, {"1"}},
    {169, {"1", "132", "8"}},
    {171, {"C:", "\\TEMP"}},
    {172, {"A:", "C:\\EXE"}},
    {173, {"A:", ""}},
    {174, {"A:", "\\DATA", "TEST.ZIP"}},
    {175, {"A:", "", "TEST.ZIP"}},
    {176, {"", "", ""}},
    {177, {"A:", "\\ZIPS", "T.ZIP"}},
    {178, {"", "\\ZIPS", "T.ZIP"}},
    {179, {"A:", "", "README.TXT"}},
    {181, {"C:", "\\BIN"}},
    {182, {}},
    {183, {}},
    {184, {}},
    {185, {}},
    {186, {}},
    {187, {}},
    {188, {}},
    {189, {}},
    {199, {}},
    {201, {}},
    {202, {}},
    {203, {}},
    {204, {}},
    {205, {}},
    {206, {}},
    {207, {}},
    {208, {}},
    {209, {}},
    {211, {}},
    {212, {}},
    {213, {}},
    {214, {}},
    {215, {}},
    {216, {}},
    {217, {}},
    {218, {}},
    {219, {}},
    {221, {}},
    {222, {}},
    {223, {}},
    {224, {}},
    {225, {}},
    {226, {}},
    {227, {}},
    {228, {}},
    {229, {}},
    {231, {}},
};

// The moment the late key becomes available: long after every timed pause.
constexpr double kLateKeySeconds = 100;

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

std::string Seconds(double seconds) {
  std::string text = std::to_string(seconds);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text + " s";
}

bool MenuVisible(const Screen& screen) {
  return screen.At(kRows, kMaxColumns).code == test::kMenuFill;
}

// Row `row` without the trailing cells that show the picture underneath: the
// menu's fill while the menu stands, blanks once it is cleared.
std::string ShownPart(const Screen& screen, int row) {
  const std::string under = MenuVisible(screen) ? test::kMenuFillText : " ";
  std::string text = RowText(screen, row);
  while (text.size() >= under.size() && text.ends_with(under))
    text.resize(text.size() - under.size());
  return text;
}

// The files an action left in its working directory, in name order.
std::string Listing(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    names.push_back(
        entry.path().filename().string() + (entry.is_directory() ? "/" : "") +
        (entry.is_regular_file() ? " (" + std::to_string(entry.file_size()) + " bytes)" : ""));
  }
  std::sort(names.begin(), names.end());
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text.empty() ? "nothing" : text;
}

// Runs one action in a fresh working directory holding one directory, OLDDIR;
// renames are only noted, not done.
std::string Transcript(const Script& script) {
  const fs::path saved = fs::current_path();
  const fs::path directory =
      fs::temp_directory_path() / ("vk-transcript-" + std::to_string(std::random_device{}()) + "-" +
                                   std::to_string(script.code));
  fs::create_directories(directory / "OLDDIR");
  fs::current_path(directory);

  test::ActionHarness h;
  for (const std::string& answer : script.answers) h.keys.Line(answer);
  h.keys.After(kLateKeySeconds).Press("k");
  std::string failure;
  try {
    h.Run(script.code);
  } catch (const ActionFailure& e) {
    failure = e.what();
  }

  std::string out = "== " + std::to_string(script.code) + "\n";
  for (std::size_t i = 0; i < h.keys.entered.size(); ++i) {
    const test::Entered& entered = h.keys.entered[i];
    const std::string typed = i < script.answers.size() ? script.answers[i] : "?";
    out += "ask    row " + std::to_string(entered.row) + " |" +
           ShownPart(entered.screen, entered.row) + "| typed " + Quoted(typed) + "\n";
  }
  for (const test::HandedOver& run : h.interpreter.runs) {
    out += "run    " + Quoted(run.line) + " from row " + std::to_string(run.row) + " at " +
           Seconds(run.seconds) + (run.menu_visible ? ", over the menu" : ", menu cleared") + "\n";
  }
  for (const test::RecordingRenamer::Asked& rename : h.renamer.renames)
    out += "rename " + Quoted(rename.from) + " to " + Quoted(rename.to) + "\n";
  if (!failure.empty()) out += "fails  " + failure + "\n";
  out += "ends   at " + Seconds(test::Seconds(h.clock.Monotonic())) +
         (h.keys.Empty() ? ", the late key taken" : ", the late key left waiting") + "\n";
  out += std::string("screen ") + (MenuVisible(h.screen()) ? "over the menu" : "cleared") + "\n";
  for (int row = 1; row <= kRows; ++row) {
    if (RowText(h.screen(), row) == RowText(h.menu_picture, row)) continue;
    const std::string shown = ShownPart(h.screen(), row);
    if (!MenuVisible(h.screen()) && shown.empty()) continue;
    out += "  " + std::string(row < 10 ? "0" : "") + std::to_string(row) + " |" + shown + "|\n";
  }
  if (script.code == 43 || script.code == 45) out += "files  " + Listing(directory) + "\n";

  fs::current_path(saved);
  fs::remove_all(directory);
  return out;
}

TEST(ActionTranscript, EveryCommandActionMatchesTheGolden) {
  std::string transcript =
      "Each action runs over the menu picture (fill 176, cursor at row 12) with the\n"
      "answers shown; the interpreter prints \"(out)\" for each line; one more key is\n"
      "offered at " +
      Seconds(kLateKeySeconds) + ", so a timed pause runs out before it.\n\n";
  for (const Script& script : kScripts) transcript += Transcript(script) + "\n";
  test::ExpectGolden("actions/transcript", transcript);
}

}  // namespace
}  // namespace vk
