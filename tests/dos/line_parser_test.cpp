// Cutting command lines as COMMAND.COM does, and the words and switches of
// their tails.

#include "dos/line_parser.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "dos/command_table.hpp"

namespace vk::dos {
namespace {

bool Internal(std::string_view word) {
  const CommandEntry* entry = FindCommand(word);
  return entry != nullptr && entry->kind == CommandKind::kInternal;
}

struct LineCase {
  std::string line;
  std::string command;
  std::string tail;
  bool into_more = false;
  std::optional<Msg> refused = std::nullopt;
};

TEST(SplitLineTest, CutsTheCommandWordTheWayDosDoes) {
  const std::vector<LineCase> cases = {
      {"Cd\\DOS", "Cd", "\\DOS"},
      {"cd\\EXE", "cd", "\\EXE"},
      {"Cd", "Cd", ""},
      {"cd..", "cd", ".."},
      {"Cd\\", "Cd", "\\"},
      {"echo.", "echo", "."},
      {"CHKDSK C:/F", "CHKDSK", " C:/F"},
      {"dir/w/p", "dir", "/w/p"},
      {"A:", "A:", ""},
      {"  ver", "ver", ""},
      {"Copy a.txt b.txt", "Copy", " a.txt b.txt"},
      // Programs are not cut at their dots or backslashes.
      {"msd.exe", "msd.exe", ""},
      {"C:\\DOS\\FORMAT.COM A:", "C:\\DOS\\FORMAT.COM", " A:"},
      {"mode.com", "mode.com", ""},
      // One pipe into MORE, written as the menus write it.
      {"mode /?  | More", "mode", " /?  ", true},
      {"tree | more", "tree", " ", true},
      {"dir /p /a:r | MORE ", "dir", " /p /a:r ", true},
      {"Set|more", "Set", "", true},
      // A bar inside quotes is text.
      {"Find \"a|b\" x.txt", "Find", " \"a|b\" x.txt"},
      {"Find \"a| More\" x.txt | More", "Find", " \"a| More\" x.txt ", true},
      // Other pipes and every redirection are refused.
      {"dir | sort", "", "", false, Msg::kPipeRefused},
      {"dir | more | more", "", "", false, Msg::kPipeRefused},
      {"dir > list.txt", "", "", false, Msg::kRedirectRefused},
      {"type < x", "", "", false, Msg::kRedirectRefused},
      {"", "", ""},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    const LineParts parts = SplitLine(c.line, Internal);
    EXPECT_EQ(parts.refused, c.refused);
    if (c.refused) continue;
    EXPECT_EQ(parts.command, c.command);
    EXPECT_EQ(parts.tail, c.tail);
    EXPECT_EQ(parts.into_more, c.into_more);
  }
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
