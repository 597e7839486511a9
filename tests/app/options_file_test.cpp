#include "app/options_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app_fixture.hpp"

namespace vk {
namespace {

// An entry in one line: code|label|prompts|lines|clear|pause, the prompts
// and lines joined by ';', an answer written {n}.
std::string Describe(const UserAction& action) {
  std::string text = std::to_string(action.code) + "|" + action.label + "|";
  for (std::size_t k = 0; k < action.prompts.size(); ++k)
    text += (k > 0 ? ";" : "") + action.prompts[k];
  text += "|";
  for (std::size_t k = 0; k < action.lines.size(); ++k) {
    if (k > 0) text += ";";
    for (const UserPiece& piece : action.lines[k])
      text += piece.answer == 0 ? piece.text : "{" + std::to_string(piece.answer) + "}";
  }
  text += action.clear ? "|clear|" : "|no clear|";
  switch (action.pause) {
    case UserPause::kNone:
      return text + "none";
    case UserPause::kKey:
      return text + "key";
    case UserPause::kSeconds:
      return text + std::to_string(action.pause_seconds) + " s";
  }
  return text;
}

std::vector<std::string> DescribeAll(const UserOptions& options) {
  std::vector<std::string> all;
  for (const UserAction& action : options.actions) all.push_back(Describe(action));
  return all;
}

std::vector<std::string> ProblemLines(const UserOptions& options) {
  std::vector<std::string> all;
  for (const OptionsProblem& problem : options.problems)
    all.push_back(ProblemText("options.ini", problem));
  return all;
}

struct GoodCase {
  const char* name;
  std::string file;
  std::vector<std::string> entries;
};

void PrintTo(const GoodCase& c, std::ostream* out) {
  *out << c.name;
}

const GoodCase kGoodCases[] = {
    {"EveryKey",
     "[U1]\nlabel = Backup Directory\nask = Enter Drive (A:):\nask = Enter Path:\n"
     "ask = Enter Name:\nrun = %1\nrun = cd%2\nrun = xcopy %3 %1%2 /e\nclear = yes\npause = key\n",
     {"201|Backup Directory|Enter Drive (A:):;Enter Path:;Enter Name:|{1};cd{2};xcopy {3} {1}{2} "
      "/e|clear|key"}},
    {"DefaultsAreNoClearAndNoPause",
     "[S2]\nlabel = Dir\nrun = dir /w\n",
     {"182|Dir||dir /w|no clear|none"}},
    {"PauseInSeconds",
     "[V9]\nlabel=Ver\nrun=ver\npause=99\nclear=no\n",
     {"219|Ver||ver|no clear|99 s"}},
    {"PauseNoneSaidOutright",
     "[W8]\nlabel = Mem\nrun = mem\npause = none\n",
     {"228|Mem||mem|no clear|none"}},
    {"SectionsInAnyOrderComeOutInCodeOrder",
     "[W8]\nlabel = Last\nrun = c\n[T9]\nlabel = Twenty Characters Lo\nrun = b\n"
     "[S2]\nlabel = First\nrun = a\n",
     {"182|First||a|no clear|none", "199|Twenty Characters Lo||b|no clear|none",
      "228|Last||c|no clear|none"}},
    {"CrLfLineEnds",
     "[U2]\r\nlabel = Tree\r\nrun = tree /f\r\npause = 3\r\n",
     {"202|Tree||tree /f|no clear|3 s"}},
    {"NamesAndWordsInAnyCase",
     "[u3]\nLABEL = Up\nRun = ver\nClear = YES\nPAUSE = Key\n",
     {"203|Up||ver|clear|key"}},
    {"CommentsBlankLinesAndBlanksAroundTheEqualsSign",
     "; options\n# more\n\n[U4]\n  ; indented comment\n\tlabel\t=  Two  Words \t\n"
     "run =dir\n\n",
     {"204|Two  Words||dir|no clear|none"}},
    // Only %1-%3 and %% are the file's own: %PATH% and a lone % go to the
    // interpreter as written, and "%%1" is the text %1.
    {"PercentSigns",
     "[U5]\nlabel = P\nask = Enter A:\nrun = echo %1 %% %%1 %PATH% 50%\n",
     {"205|P|Enter A:|echo {1} % %1 %PATH% 50%|no clear|none"}},
    {"AnEmptyRunLineIsTheInteractivePrompt",
     "[U6]\nlabel = Shell\nrun =\n",
     {"206|Shell|||no clear|none"}},
    // Code page 437 bytes stay as they are; UTF-8 is turned into them; a
    // byte-order mark is passed over.
    {"Cp437Label",
     "[U7]\nlabel = \x82t\x82 \xDB\xB1\nrun = type caf\x82.txt\n",
     {"207|\x82t\x82 \xDB\xB1||type caf\x82.txt|no clear|none"}},
    {"Utf8Label",
     "\xEF\xBB\xBF[U8]\nlabel = \xC3\xA9t\xC3\xA9 \xE2\x96\x88\xE2\x96\x92\nrun = ver\n",
     {"208|\x82t\x82 \xDB\xB1||ver|no clear|none"}},
    {"NoEntries", "; nothing yet\n", {}},
};

class OptionsGoodFile : public testing::TestWithParam<GoodCase> {};

TEST_P(OptionsGoodFile, ReadsItsEntries) {
  const UserOptions options = ParseOptionsFile(GetParam().file);
  EXPECT_EQ(ProblemLines(options), std::vector<std::string>{});
  EXPECT_EQ(DescribeAll(options), GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(Cases, OptionsGoodFile, testing::ValuesIn(kGoodCases),
                         [](const auto& p) { return std::string(p.param.name); });

struct BadCase {
  const char* name;
  std::string file;
  std::vector<std::string> problems;
  std::vector<int> kept;  // the codes whose entries are read nonetheless
};

void PrintTo(const BadCase& c, std::ostream* out) {
  *out << c.name;
}

// Each file holds a good [V1] beside the faulty entry, which must be kept.
const std::string kGood = "[V1]\nlabel = Good\nrun = ver\n";

const BadCase kBadCases[] = {
    {"UnknownSection",
     kGood + "[S1]\nlabel = x\nrun = y\n[X1]\n[A7]\n[U0]\n[U10]\n[W9]\n[T1]\n",
     {"options.ini line 4: unknown section [S1]", "options.ini line 7: unknown section [X1]",
      "options.ini line 8: unknown section [A7]", "options.ini line 9: unknown section [U0]",
      "options.ini line 10: unknown section [U10]", "options.ini line 11: unknown section [W9]",
      "options.ini line 12: unknown section [T1]"},
     {211}},
    {"UnknownKey",
     kGood + "[U1]\nlabel = x\ncolour = 4\nrun = y\n",
     {"options.ini line 6: unknown key 'colour'"},
     {211}},
    {"LabelTooWide",
     kGood +
         "[S2]\nlabel = Seventeen Charact\nrun = a\n[T9]\nlabel = Twenty-one Characters\nrun = b\n",
     {"options.ini line 5: label longer than 16 characters",
      "options.ini line 8: label longer than 20 characters"},
     {211}},
    {"LabelMissingEmptyOrTwice",
     kGood + "[U1]\nrun = a\n[U2]\nlabel =\nrun = b\n[U3]\nlabel = a\nlabel = b\nrun = c\n",
     {"options.ini line 4: [U1] has no label", "options.ini line 7: label is empty",
      "options.ini line 11: label given twice"},
     {211}},
    {"AskFourTimesEmptyOrTooLong",
     kGood +
         "[U1]\nlabel = a\nask = 1\nask = 2\nask = 3\nask = 4\nrun = x\n"
         "[U2]\nlabel = b\nask =\nrun = y\n"
         "[U3]\nlabel = c\nask = " +
         std::string(61, 'e') + "\nrun = z\n[U4]\nlabel = d\nask = " + std::string(60, 'e') +
         "\nrun = w\n",
     {"options.ini line 9: more than three ask lines", "options.ini line 13: ask is empty",
      "options.ini line 17: ask longer than 60 characters"},
     {204, 211}},
    // 124 characters are run; the answers' places count for nothing here,
    // their length is checked when the line is composed.
    {"RunLineOver124Characters",
     kGood + "[U1]\nlabel = a\nrun = " + std::string(125, 'r') +
         "\n[U2]\nlabel = b\nask = A:\nrun = " + std::string(124, 'r') + "%1\n",
     {"options.ini line 6: run line longer than 124 characters"},
     {202, 211}},
    {"AnswerNumbersOutOfRange",
     kGood +
         "[U1]\nlabel = a\nask = A:\nask = B:\nask = C:\nrun = echo %4\n"
         "[U2]\nlabel = b\nrun = echo %0\n[U3]\nrun = echo %3 %2\nlabel = c\nask = A:\nask = B:\n",
     {"options.ini line 9: %4 is not an answer (%1 %2 %3)",
      "options.ini line 12: %0 is not an answer (%1 %2 %3)",
      "options.ini line 14: %3 but 2 ask lines"},
     {211}},
    // A faulty prompt is named once: it still counts for the answer it gives.
    {"AFaultyAskStillCountsForItsAnswer",
     kGood + "[U1]\nlabel = a\nask =\nask = B:\nrun = echo %2\n",
     {"options.ini line 6: ask is empty"},
     {211}},
    {"RunMissing",
     kGood + "[U1]\nlabel = a\nask = A:\n",
     {"options.ini line 4: [U1] has no run line"},
     {211}},
    {"ClearAndPauseValues",
     kGood + "[U1]\nlabel = a\nrun = x\nclear = maybe\n[U2]\nlabel = b\nrun = y\nclear = no\nclear "
             "= no\n"
             "[U3]\nlabel = c\nrun = z\npause = 0\n[U4]\nlabel = d\nrun = z\npause = 100\n"
             "[U5]\nlabel = e\nrun = z\npause = 1.5\n[U6]\nlabel = f\nrun = z\npause = soon\n"
             "[U7]\nlabel = g\nrun = z\npause = key\npause = 2\n",
     {"options.ini line 7: clear takes yes or no", "options.ini line 12: clear given twice",
      "options.ini line 16: pause takes none, key or seconds from 1 to 99",
      "options.ini line 20: pause takes none, key or seconds from 1 to 99",
      "options.ini line 24: pause takes none, key or seconds from 1 to 99",
      "options.ini line 28: pause takes none, key or seconds from 1 to 99",
      "options.ini line 33: pause given twice"},
     {211}},
    {"LinesThatAreNoKeyOrSection",
     "label = stray\n" + kGood + "[U1]\nlabel = a\nrun dir\nrun = b\n[U2\nlabel = b\nrun = c\n",
     {"options.ini line 1: key outside a section",
      "options.ini line 7: not a [section], a key = value or a comment",
      "options.ini line 9: a section name ends with ]"},
     {211}},
    {"SectionGivenTwiceLeavesTheSlotEmpty",
     kGood + "[U1]\nlabel = a\nrun = x\n[U1]\nlabel = b\nrun = y\n",
     {"options.ini line 7: section [U1] given twice (first on line 4)"},
     {211}},
    // A control code would act on the console or the line (a tab, a NUL, an
    // escape); a UTF-8 character code page 437 lacks has no cell to stand in.
    {"CharactersThatCannotStand",
     kGood + "[U1]\nlabel = a\tb\nrun = x\n[U2]\nlabel = b\nrun = dir\x1b[2J\n" +
         std::string("[U3]\nlabel = c\0d\nrun = y\n", 25) + "[U4]\nlabel = \xE4\xB8\xAD\nrun = z\n",
     {"options.ini line 5: control character (code 9) in the value",
      "options.ini line 9: control character (code 27) in the value",
      "options.ini line 11: control character (code 0) in the value",
      "options.ini line 14: character U+4E2D is not in code page 437"},
     {211}},
    // Names from the file are shown bounded and printable only.
    {"LongAndUnprintableNames",
     kGood + "[U1]\nlabel = a\n" + std::string(40, 'k') + " = v\n\x1b[31m = v\nrun = x\n",
     {"options.ini line 6: unknown key 'kkkkkkkkkkkkkkkkkkkk...'",
      "options.ini line 7: unknown key '?[31m'"},
     {211}},
};

class OptionsBadFile : public testing::TestWithParam<BadCase> {};

TEST_P(OptionsBadFile, NamesEveryProblemAndLeavesTheEntryOut) {
  const UserOptions options = ParseOptionsFile(GetParam().file);
  EXPECT_EQ(ProblemLines(options), GetParam().problems);
  std::vector<int> kept;
  for (const UserAction& action : options.actions) kept.push_back(action.code);
  EXPECT_EQ(kept, GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(Cases, OptionsBadFile, testing::ValuesIn(kBadCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(OptionSlotsTest, ThirtyFiveSlotsOfMenusSToW) {
  std::vector<std::string> names;
  for (const OptionSlot& slot : OptionSlots())
    names.push_back(std::to_string(slot.code) + ":" + std::to_string(slot.label_width));
  const std::vector<std::string> expected = {
      "182:16", "183:16", "184:16", "185:16", "186:16", "187:16", "188:16", "189:16", "199:20",
      "201:16", "202:16", "203:16", "204:16", "205:16", "206:16", "207:16", "208:16", "209:16",
      "211:16", "212:16", "213:16", "214:16", "215:16", "216:16", "217:16", "218:16", "219:16",
      "221:16", "222:16", "223:16", "224:16", "225:16", "226:16", "227:16", "228:16"};
  EXPECT_EQ(names, expected);
  // Each slot holds " Requested Option " padded to its width.
  const MenuCatalogue catalogue = FillCatalogue();
  for (const OptionSlot& slot : OptionSlots()) {
    const std::string& item =
        catalogue.menus[static_cast<std::size_t>(slot.code / 10)].items[slot.code % 10 - 1];
    EXPECT_EQ(item.size(), static_cast<std::size_t>(slot.label_width + 2)) << slot.code;
    EXPECT_TRUE(item.starts_with(" Requested Option ")) << slot.code;
  }
}

TEST(OptionLabelsTest, FilledSlotsShowTheLabelPaddedAsTheItemsAre) {
  MenuCatalogue catalogue = FillCatalogue();
  ApplyOptionLabels(catalogue, ParseOptionsFile("[S3]\nlabel = Backup\nrun = a\n"
                                                "[T9]\nlabel = Search\nrun = b\n"));
  EXPECT_EQ(catalogue.menus[18].items[2], " Backup           ");
  EXPECT_EQ(catalogue.menus[18].items[1], " Requested Option ");
  EXPECT_EQ(catalogue.menus[18].items[0], " List all EXE, COM, and BAT Files ");
  EXPECT_EQ(catalogue.menus[19].items[8], " Search               ");
  EXPECT_EQ(catalogue.menus[19].items[7], " Network  Information ");
}

TEST(OptionsFileReadTest, MissingUnreadableTooLargeAndGood) {
  const test::TempDirectory dir;
  const std::filesystem::path file = dir.path() / "options.ini";
  EXPECT_FALSE(ReadOptionsFile(file).has_value());

  std::filesystem::create_directory(file);
  std::optional<UserOptions> read = ReadOptionsFile(file);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(ProblemLines(*read), std::vector<std::string>{"options.ini: not a regular file"});
  std::filesystem::remove(file);

  // 64 KB is read; one byte more is not.
  const std::string entry = "[U1]\nlabel = a\nrun = b\n";
  std::string bytes = entry + std::string(kMaxOptionsFileBytes - entry.size() - 1, ';') + "\n";
  std::ofstream(file, std::ios::binary) << bytes;
  read = ReadOptionsFile(file);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(ProblemLines(*read), std::vector<std::string>{});
  EXPECT_EQ(read->actions.size(), 1u);
  std::ofstream(file, std::ios::binary | std::ios::app) << ";";
  read = ReadOptionsFile(file);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(ProblemLines(*read),
            std::vector<std::string>{"options.ini: larger than 64 KB, not read"});
  EXPECT_TRUE(read->actions.empty());

  // A dangling link is there, and cannot be read.
  std::filesystem::remove(file);
  std::filesystem::create_symlink(dir.path() / "gone", file);
  read = ReadOptionsFile(file);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(ProblemLines(*read), std::vector<std::string>{"options.ini: not a regular file"});
}

}  // namespace
}  // namespace vk
