// Cutting command lines as COMMAND.COM does, and the words and switches of
// their tails.

#include "dos/line_parser.hpp"
#include "dos/text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "dos/command_table.hpp"
#include "dos/text.hpp"

namespace vk::dos {
namespace {

bool Internal(std::string_view word) {
  const CommandEntry* entry = FindCommand(word);
  return entry != nullptr && entry->kind == CommandKind::kInternal;
}

// A stage as "[word][tail]", then " <name", " >name" or " >>name" for its
// redirections.
std::string Describe(const Stage& stage) {
  std::string text = "[" + stage.command + "][" + stage.tail + "]";
  if (stage.input) text += " <" + *stage.input;
  if (stage.output) text += (stage.output->append ? " >>" : " >") + stage.output->target;
  return text;
}

struct LineCase {
  std::string line;
  std::vector<std::string> stages;
  bool quiet = false;
};

void ExpectParsed(const std::vector<LineCase>& cases) {
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    const ParsedLine parsed = ParseLine(c.line, Internal);
    ASSERT_FALSE(parsed.error);
    std::vector<std::string> stages;
    for (const Stage& stage : parsed.stages) stages.push_back(Describe(stage));
    EXPECT_EQ(stages, c.stages);
    EXPECT_EQ(parsed.quiet, c.quiet);
  }
}

TEST(ParseLineTest, CutsTheCommandWordTheWayDosDoes) {
  const std::vector<LineCase> cases = {
      {"Cd\\DOS", {"[Cd][\\DOS]"}},
      {"cd\\EXE", {"[cd][\\EXE]"}},
      {"Cd", {"[Cd][]"}},
      {"cd..", {"[cd][..]"}},
      {"Cd\\", {"[Cd][\\]"}},
      {"echo.", {"[echo][.]"}},
      {"CHKDSK C:/F", {"[CHKDSK][ C:/F]"}},
      {"dir/w/p", {"[dir][/w/p]"}},
      {"A:", {"[A:][]"}},
      {"  ver", {"[ver][]"}},
      {"Copy a.txt b.txt", {"[Copy][ a.txt b.txt]"}},
      // Programs are not cut at their dots or backslashes.
      {"msd.exe", {"[msd.exe][]"}},
      {"C:\\DOS\\FORMAT.COM A:", {"[C:\\DOS\\FORMAT.COM][ A:]"}},
      {"mode.com", {"[mode.com][]"}},
      {"", {}},
      {"   ", {}},
      // '@' before the line: the line is not echoed.
      {"@echo off", {"[echo][ off]"}, true},
      {" @ @dir", {"[dir][]"}, true},
  };
  ExpectParsed(cases);
}

TEST(ParseLineTest, PipesAndRedirectionsInAnySpacing) {
  const std::vector<LineCase> cases = {
      {"mode /?  | More", {"[mode][ /?  ]", "[More][]"}},
      {"tree | more", {"[tree][ ]", "[more][]"}},
      {"dir /p /a:r | MORE ", {"[dir][ /p /a:r ]", "[MORE][ ]"}},
      {"Set|more", {"[Set][]", "[more][]"}},
      {"dir | sort | more", {"[dir][ ]", "[sort][ ]", "[more][]"}},
      {"type f|find \"x\" /c", {"[type][ f]", "[find][ \"x\" /c]"}},
      // A bar or a redirection inside quotes is text.
      {"Find \"a|b\" x.txt", {"[Find][ \"a|b\" x.txt]"}},
      {"Find \"a| More\" x.txt | More", {"[Find][ \"a| More\" x.txt ]", "[More][]"}},
      {"echo \"<b>\"", {"[echo][ \"<b>\"]"}},
      // Redirections anywhere in a stage, with or without blanks.
      {"dir>out.txt", {"[dir][] >out.txt"}},
      {"dir > out.txt", {"[dir][ ] >out.txt"}},
      {"sort<names.txt", {"[sort][] <names.txt"}},
      {"sort < in.txt > out.txt", {"[sort][  ] <in.txt >out.txt"}},
      {"sort >out.txt <in.txt /r", {"[sort][   /r] <in.txt >out.txt"}},
      {"echo a >>log.txt b", {"[echo][ a  b] >>log.txt"}},
      {"echo one>a>b", {"[echo][ one] >b"}},
      {"dir > \"my list.txt\"", {"[dir][ ] >my list.txt"}},
      {"type x.txt >nul|more", {"[type][ x.txt ] >nul", "[more][]"}},
      {"<in.txt sort", {"[sort][] <in.txt"}},
      {"> empty.txt", {"[][] >empty.txt"}},
      {"@dir|sort>list.txt", {"[dir][]", "[sort][] >list.txt"}, true},
  };
  ExpectParsed(cases);
}

TEST(ParseLineTest, APipeOrRedirectionWithoutItsNameIsASyntaxError) {
  for (const char* line :
       {"dir |", "| more", "dir | | more", "dir >", "sort <  ", "dir >>|more", "echo a > \"\""}) {
    SCOPED_TRACE(line);
    const ParsedLine parsed = ParseLine(line, Internal);
    EXPECT_EQ(parsed.error, Msg::kSyntaxError);
    EXPECT_TRUE(parsed.stages.empty());
  }
}

TEST(ParseLineTest, TheCarriedCommandIsCutWithoutLookingForRedirections) {
  const Stage stage = CutCommand(" cd\\dos > x", Internal);
  EXPECT_EQ(Describe(stage), "[cd][\\dos > x]");
  ASSERT_EQ(stage.args.words.size(), 3u);
  EXPECT_EQ(stage.args.words[1].text, ">");
}

struct ExpansionCase {
  std::string line;
  std::string at_prompt;
  std::string in_batch;  // with the arguments TEST.BAT, one, two
};

TEST(ExpandPercentsTest, VariablesInAnyCaseArgumentsInBatchFilesAndLoneSigns) {
  const std::vector<ExpansionCase> cases = {
      {"echo %x%", "echo hello", "echo hello"},
      {"echo %X%%X%", "echo hellohello", "echo hellohello"},
      {"echo [%Path%]", "echo [C:\\DOS]", "echo [C:\\DOS]"},
      {"echo %nosuch%.", "echo %nosuch%.", "echo ."},
      {"echo 100%", "echo 100%", "echo 100%"},
      {"echo 100%%", "echo 100%", "echo 100%"},
      {"echo %%x%%", "echo %x%", "echo %x%"},
      {"echo %0 %1 %2 %3.", "echo %0 %1 %2 %3.", "echo TEST.BAT one two ."},
      {"for %%f in (*.txt) do type %%f", "for %f in (*.txt) do type %f",
       "for %f in (*.txt) do type %f"},
      // At the prompt an unset name is kept, so FOR's variable survives.
      {"for %f in (a b) do echo %f %x%", "for %f in (a b) do echo %f hello", "for f hello"},
      {"%", "%", "%"},
      {"", "", ""},
  };
  const std::vector<std::string> arguments = {"TEST.BAT", "one", "two"};
  auto variable = [](std::string_view name) -> std::optional<std::string> {
    if (SameText(name, "X")) return "hello";
    if (SameText(name, "PATH")) return "C:\\DOS";
    return std::nullopt;
  };
  for (const ExpansionCase& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ExpandPercents(c.line, {variable, nullptr}), c.at_prompt);
    EXPECT_EQ(ExpandPercents(c.line, {variable, &arguments}), c.in_batch);
  }
}

TEST(ExpandPercentsTest, AGrowingLineIsCutAtItsLimit) {
  const std::string big(1000, 'v');
  auto variable = [&](std::string_view) -> std::optional<std::string> { return big; };
  const std::string expanded = ExpandPercents("%a%%b%%c%%d%%e%%f%", {variable, nullptr});
  EXPECT_EQ(expanded, std::string(kMaxExpandedLine, 'v'));
}

struct ArgumentCase {
  std::string tail;
  std::vector<std::string> words;
  std::vector<std::string> switches;  // name, then ":" and the value when there is one
};

TEST(SplitArgumentsTest, SeparatesWordsAndSwitchesJoinedOrSpaced) {
  const std::vector<ArgumentCase> cases = {
      {" /P /O:N", {}, {"P", "O:N"}},
      {"/p/o:n", {}, {"P", "O:n"}},
      {" C:/F", {"C:"}, {"F"}},
      {" C: /F", {"C:"}, {"F"}},
      {" *.* C:\\EXE /s", {"*.*", "C:\\EXE"}, {"S"}},
      {" \"hello world\" notes.txt", {"hello world", "notes.txt"}, {}},
      {" lpt1: = com2:", {"lpt1:", "com2:"}, {}},
      {" a,b;c", {"a", "b", "c"}, {}},
      {" /E:1024", {}, {"E:1024"}},
      {" /a:-d /ON", {}, {"A:-d", "ON"}},
      {" /?", {}, {"?"}},
      {" C:\\DOS MSD.EXE /Delete", {"C:\\DOS", "MSD.EXE"}, {"DELETE"}},
      {"", {}, {}},
  };
  for (const ArgumentCase& c : cases) {
    SCOPED_TRACE(c.tail);
    const Arguments arguments = SplitArguments(c.tail);
    std::vector<std::string> words, switches;
    for (const Word& word : arguments.words) words.push_back(word.text);
    for (const Switch& item : arguments.switches)
      switches.push_back(item.value.empty() ? item.name : item.name + ":" + item.value);
    EXPECT_EQ(words, c.words);
    EXPECT_EQ(switches, c.switches);
  }
}

TEST(SplitArgumentsTest, KeepsTheWordAsTypedBesideItsText) {
  const Arguments arguments = SplitArguments(" \"Sound Blaster\" /x:Y");
  ASSERT_EQ(arguments.words.size(), 1u);
  EXPECT_EQ(arguments.words[0].raw, "\"Sound Blaster\"");
  EXPECT_TRUE(arguments.words[0].quoted);
  ASSERT_EQ(arguments.switches.size(), 1u);
  EXPECT_EQ(arguments.switches[0].text, "/x:Y");
}

TEST(SplitArgumentsTest, KeepsHowManyWordsCameBeforeEachSwitch) {
  const Arguments arguments = SplitArguments(" /a a.txt+b.txt/b + c.txt /a/b, d.txt");
  std::vector<std::size_t> before;
  for (const Switch& item : arguments.switches) before.push_back(item.words_before);
  EXPECT_EQ(before, (std::vector<std::size_t>{0, 1, 3, 3}));
}

TEST(CommandTableTest, AliasesFindTheirCommand) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"chdir", "CD"},   {"MkDir", "MD"},    {"rmdir", "RD"}, {"Erase", "DEL"},
      {"rename", "REN"}, {"LH", "LOADHIGH"}, {"cd", "CD"},    {"Dir", "DIR"},
  };
  for (const auto& [alias, canonical] : cases) {
    const CommandEntry* entry = FindCommand(alias);
    ASSERT_NE(entry, nullptr) << alias;
    EXPECT_EQ(entry->name, canonical);
  }
  EXPECT_EQ(FindCommand("ls"), nullptr);
  EXPECT_EQ(FindCommand(""), nullptr);
  EXPECT_EQ(FindCommand("files"), nullptr);
  EXPECT_TRUE(IsConfigStatement("files"));
  EXPECT_TRUE(IsConfigStatement("DeviceHigh"));
  EXPECT_FALSE(IsConfigStatement("dir"));
}

// Every name and alias once, in upper case, every row with its handler; and
// every help page fits the screen's width and gives, after the blank line
// below its purpose, the command's forms beginning with its name.
TEST(CommandTableTest, EveryNameOnceEveryRowRunsAndHasItsHelp) {
  std::set<std::string_view> names;
  for (const CommandEntry& entry : Commands()) {
    SCOPED_TRACE(entry.name);
    EXPECT_TRUE(names.insert(entry.name).second);
    EXPECT_EQ(Upper(entry.name), entry.name);
    if (!entry.alias.empty()) {
      EXPECT_TRUE(names.insert(entry.alias).second);
      EXPECT_EQ(Upper(entry.alias), entry.alias);
    }
    EXPECT_NE(entry.run, nullptr);
    std::string_view page = entry.help.Text();
    std::vector<std::string_view> lines;
    while (!page.empty()) {
      const std::size_t end = page.find('\n');
      lines.push_back(page.substr(0, end));
      page.remove_prefix(end == std::string_view::npos ? page.size() : end + 1);
    }
    for (std::string_view line : lines) EXPECT_LE(line.size(), 80u) << line;
    const auto blank = std::find(lines.begin(), lines.end(), std::string_view());
    ASSERT_NE(blank, lines.end());
    ASSERT_NE(blank + 1, lines.end());
    const std::string_view form = blank[1];
    EXPECT_TRUE(form.starts_with(entry.name) ||
                (!entry.alias.empty() && form.starts_with(entry.alias)) ||
                form.find("| " + std::string(entry.name)) != std::string_view::npos)
        << form;
  }
}

}  // namespace
}  // namespace vk::dos
