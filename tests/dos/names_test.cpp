// Wildcards, wildcard targets and the 8.3 aliases of long names.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/directory_entries.hpp"
#include "dos/wildcards.hpp"

namespace vk::dos {
namespace {

struct MatchCase {
  std::string pattern;
  std::string name;
  bool name_is_short;
  bool matches;
};

TEST(WildcardTest, ShortNamesMatchPartByPartLongNamesAsAWhole) {
  const std::vector<MatchCase> cases = {
      {"*.*", "README", true, true},
      {"*.*", "a file.txt", false, true},
      {"*.*", ".", true, true},
      {"*.*", "archive.tar.gz", false, true},
      // * alone is a name without an extension, on short names.
      {"*", "README", true, true},
      {"*", "READ.ME", true, false},
      {"*.", "Makefile", true, true},
      {"*.", "a.txt", true, false},
      {"*.TXT", "short.txt", true, true},
      {"*.txt", "my notes.TXT", false, true},
      {"*.TXT", "notes.text", false, false},
      {"*.gz", "archive.tar.gz", false, true},
      {"*.exe", "Program Files", false, false},
      // ? is one character, or a padding blank at the end of a short part.
      {"?.TXT", "A.TXT", true, true},
      {"??.TXT", "A.TXT", true, true},
      {"?.TXT", "AB.TXT", true, false},
      {"data?", "data12", true, false},
      {"data??", "data12", true, true},
      {"A*.T?T", "ABC.TXT", true, true},
      {"A*.T?T", "ABC.TOP", true, false},
      // Characters after * in a short part do not count, as in DOS.
      {"*X.TXT", "ABC.TXT", true, true},
      {"*x*", "box of things", false, true},
      {"b?x*", "box of things", false, true},
      {"*.*", "no dot here", false, true},
      {"no*.*", "no dot here", false, true},
      // A host name may hold * or ?: in the pattern they stay wildcards.
      {"*", "a*b", false, true},
      {"a*", "a*b", false, true},
      {"*b", "*?b", false, true},
  };
  for (const MatchCase& c : cases) {
    EXPECT_EQ(WildcardMatch(c.pattern, c.name, c.name_is_short), c.matches)
        << c.pattern << " against " << c.name;
  }
}

TEST(WildcardTest, TargetsTakeTheSourcesCharactersWhereTheyHaveWildcards) {
  const std::vector<std::vector<std::string>> cases = {
      {"*.bak", "notes.txt", "notes.bak"}, {"*.bak", "my long name.txt", "my long name.bak"},
      {"a?c.*", "xyz.doc", "ayc.doc"},     {"*.*", "x.txt", "x.txt"},
      {"*.", "file.txt", "file"},          {"*.txt", "README", "README.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(ApplyPattern(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

TEST(ShortNameTest, ValidShortNames) {
  for (const char* name : {"README", "short.txt", "A.B", "X~1.TXT", "$$$.{}", ".", ".."})
    EXPECT_TRUE(IsShortName(name)) << name;
  for (const char* name : {"a file.txt", "archive.tar.gz", "toolongname.txt", "a.text", ".bashrc",
                           "x+y.txt", "trail.", "caf\x82.txt", ""})
    EXPECT_FALSE(IsShortName(name)) << name;
}

TEST(AliasTest, LongNamesGetTheFirstFreeNumberedAlias) {
  // Host names in byte order, as a directory is read, with the aliases
  // worked out by hand.
  const std::vector<std::pair<std::string, std::string>> names = {
      {"...", "_~1"},
      {".bashrc", "BASHRC~1"},
      {"FILE00~1.TXT", "FILE00~1.TXT"},  // a short name keeps itself ...
      {"README", "README"},
      {"Readme", "README~1"},  // ... the first of two that differ in case
      {"a file with long name.txt", "AFILEW~1.TXT"},
      {"a file with long name2.txt", "AFILEW~2.TXT"},
      {"archive.tar.gz", "ARCHIV~1.GZ"},
      {"caf\xc3\xa9.txt", "CAF_~1.TXT"},
      {"file00001.txt", "FILE00~2.TXT"},  // ~1 is taken by the short name
      {"file00002.txt", "FILE00~3.TXT"},
      {"file00003.txt", "FILE00~4.TXT"},
      {"file00004.txt", "FILE00~5.TXT"},
      {"file00005.txt", "FILE00~6.TXT"},
      {"file00006.txt", "FILE00~7.TXT"},
      {"file00007.txt", "FILE00~8.TXT"},
      {"file00008.txt", "FILE00~9.TXT"},
      {"file00009.txt", "FILE0~10.TXT"},
      {"file00010.txt", "FILE0~11.TXT"},
      {"short.txt", "SHORT.TXT"},
      {"x+y.txt", "X_Y~1.TXT"},
  };
  std::vector<DirEntry> entries;
  for (const auto& [host, alias] : names) {
    DirEntry entry;
    entry.host_name = host;
    entry.name = host == "caf\xc3\xa9.txt" ? std::string("caf\x82.txt") : host;
    entries.push_back(entry);
  }
  AssignAliases(entries);
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(entries[i].alias, names[i].second) << names[i].first;
    EXPECT_EQ(entries[i].is_short,
              entries[i].alias == names[i].first || (names[i].first == "short.txt"))
        << names[i].first;
  }
}

// A name without wildcards names one entry: the exact host name, else the
// one entry equal in any case (by name or alias); two case variants and no
// exact one make the name ambiguous.
TEST(AliasTest, FindsTheExactNameElseTheOneEntryEqualInAnyCase) {
  std::vector<DirEntry> entries;
  for (const char* host : {"NOTES.TXT", "Program Files", "notes.txt"}) {
    DirEntry entry;
    entry.host_name = host;
    entry.name = host;
    entries.push_back(entry);
  }
  AssignAliases(entries);
  ASSERT_EQ(entries[1].alias, "PROGRA~1");
  ASSERT_EQ(entries[2].alias, "NOTES~1.TXT");
  const struct {
    const char* typed;
    const char* found;  // nullptr: none
    bool ambiguous;
  } cases[] = {
      {"notes.txt", "notes.txt", false},
      {"NOTES.TXT", "NOTES.TXT", false},
      {"Notes.Txt", nullptr, true},
      {"notes~1.txt", "notes.txt", false},
      {"progra~1", "Program Files", false},
      {"PROGRAM FILES", "Program Files", false},
      {"other", nullptr, false},
  };
  for (const auto& c : cases) {
    bool ambiguous = false;
    const DirEntry* found = FindEntry(entries, c.typed, &ambiguous);
    EXPECT_EQ(found ? found->host_name : "(none)", c.found ? c.found : "(none)") << c.typed;
    EXPECT_EQ(ambiguous, c.ambiguous) << c.typed;
  }
}

}  // namespace
}  // namespace vk::dos
