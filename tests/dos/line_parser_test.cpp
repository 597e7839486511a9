// Cutting command lines as COMMAND.COM does, and the words and switches of
// their tails.

#include "dos/line_parser.hpp"
#include "dos/text.hpp"

#include <gtest/gtest.h>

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

TEST(CommandTableTest, AliasesGiveTheirCanonicalEntry) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"chdir", "CD"},  {"MkDir", "MD"},   {"rmdir", "RD"},
      {"Erase", "DEL"}, {"rename", "REN"}, {"LH", "LOADHIGH"},
  };
  for (const auto& [alias, canonical] : cases) {
    const CommandEntry* entry = FindCommand(alias);
    ASSERT_NE(entry, nullptr) << alias;
    EXPECT_EQ(entry->name, canonical);
  }
  EXPECT_EQ(FindCommand("ls"), nullptr);
  EXPECT_EQ(FindCommand(""), nullptr);
}

TEST(CommandTableTest, EveryNameOnceAndEveryEntryRunsOrStandsForOne) {
  std::set<std::string_view> names;
  for (const CommandEntry& entry : Commands()) {
    EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    EXPECT_EQ(Upper(entry.name), entry.name);
    if (entry.alias_of.empty()) {
      EXPECT_NE(entry.run, nullptr) << entry.name;
    } else {
      const CommandEntry* target = FindCommand(entry.alias_of);
      ASSERT_NE(target, nullptr) << entry.name;
      EXPECT_TRUE(target->alias_of.empty()) << entry.name;
    }
  }
}

}  // namespace
}  // namespace vk::dos
