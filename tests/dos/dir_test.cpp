// DIR on directories the tests make: the two-part listing, its orders, the
// attribute filters, subdirectories, the wide and bare forms and paging.
// Every expected line is written out by hand from the layout: 8.3 name and
// extension in columns 1-12, size (or <DIR> in 16-20) ending in column 26,
// date in 29-36, time in 38-43 and the host's name from column 45.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "dos_fixture.hpp"

namespace vk::test {
namespace {

const std::vector<std::string> kHeader = {
    " Volume in drive C is VELKARION",
    " Volume Serial Number is 1A2B-3C4D",
};

// The lines of the entries of C:\ that SetUp makes.
const std::map<std::string, std::string> kRootLines = {
    {"Beta.doc", "BETA     DOC            50  12-25-95  6:30p Beta.doc"},
    {"a long name.text", "ALONGN~1 TEX     1,234,567  01-02-96  9:05a a long name.text"},
    {"alpha.txt", "ALPHA    TXT         1,200  03-07-96 10:00a alpha.txt"},
    {"docs", "DOCS           <DIR>        02-01-96  8:00a docs"},
    {"zeta", "ZETA                     7  03-07-96 12:00p zeta"},
    {".hidden", "HIDDEN~1                 3  03-07-96 10:00a .hidden"},
};

class DirTest : public DosFixture {
 protected:
  void SetUp() override {
    File(c() / "alpha.txt", std::string(1200, 'a'), 1996, 3, 7, 10, 0);
    File(c() / "Beta.doc", std::string(50, 'b'), 1995, 12, 25, 18, 30);
    File(c() / "a long name.text", std::string(1234567, 'l'), 1996, 1, 2, 9, 5);
    File(c() / "zeta", "seven..", 1996, 3, 7, 12, 0);
    File(c() / ".hidden", "hid", 1996, 3, 7, 10, 0);
    Directory(c() / "docs", 1996, 2, 1, 8, 0);
  }

  // The whole screen of a listing of C:\ showing `names` in that order,
  // with the two summary lines given.
  static std::vector<std::string> RootListing(const std::vector<std::string>& names,
                                              const std::string& files_line,
                                              const std::string& dirs_line) {
    std::vector<std::string> rows = kHeader;
    rows.push_back(" Directory of C:\\");
    rows.push_back("");
    for (const std::string& name : names) rows.push_back(kRootLines.at(name));
    rows.push_back(files_line);
    rows.push_back(dirs_line);
    return rows;
  }
};

constexpr const char* kAllFiles = "         4 file(s)      1,235,824 bytes";
constexpr const char* kOneDir = "         1 dir(s)  1,234,567,890 bytes free";

TEST_F(DirTest, ListsTheDirectoryInTheTwoPartLayoutWithTotals) {
  Run("dir");
  EXPECT_EQ(Written(), RootListing({"a long name.text", "alpha.txt", "Beta.doc", "docs", "zeta"},
                                   kAllFiles, kOneDir));
  // The cursor stands at the start of the row after the listing.
  EXPECT_EQ(GetConsole().CursorRow(), 12);
  EXPECT_EQ(GetConsole().CursorColumn(), 1);
}

struct OrderCase {
  std::string line;
  std::vector<std::string> names;
};

TEST_F(DirTest, SortsByNameSizeDateAndExtensionAndReversed) {
  const std::vector<OrderCase> cases = {
      {"Dir /O:N", {"a long name.text", "alpha.txt", "Beta.doc", "docs", "zeta"}},
      {"Dir /ON", {"a long name.text", "alpha.txt", "Beta.doc", "docs", "zeta"}},
      {"dir /o:-n", {"zeta", "docs", "Beta.doc", "alpha.txt", "a long name.text"}},
      {"Dir /O:S", {"docs", "zeta", "Beta.doc", "alpha.txt", "a long name.text"}},
      {"Dir /O:-S", {"a long name.text", "alpha.txt", "Beta.doc", "zeta", "docs"}},
      {"Dir /O:D", {"Beta.doc", "a long name.text", "docs", "alpha.txt", "zeta"}},
      {"Dir /O:-D", {"zeta", "alpha.txt", "docs", "a long name.text", "Beta.doc"}},
      // No extension sorts first; equal extensions by name.
      {"Dir /O:E", {"docs", "zeta", "Beta.doc", "a long name.text", "alpha.txt"}},
      {"Dir /O:-E", {"alpha.txt", "a long name.text", "Beta.doc", "zeta", "docs"}},
      // /O alone: directories first, then by name.
      {"Dir /O", {"docs", "a long name.text", "alpha.txt", "Beta.doc", "zeta"}},
      {"Dir /O:GS", {"docs", "zeta", "Beta.doc", "alpha.txt", "a long name.text"}},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.line);
    GetConsole().ClearScreen();
    Run(c.line);
    EXPECT_EQ(Written(), RootListing(c.names, kAllFiles, kOneDir));
  }
}

TEST_F(DirTest, AttributeSwitchesPickTheEntriesThatHaveOrLackThem) {
  fs::permissions(c() / "zeta",
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  struct FilterCase {
    std::string line;
    std::vector<std::string> names;
    std::string files_line;
    std::string dirs_line;
  };
  const std::vector<FilterCase> cases = {
      {"dir /p /a:d", {"docs"}, "         0 file(s)              0 bytes", kOneDir},
      // With /A the attributes decide alone: hidden files are shown too.
      {"dir /a:-d",
       {".hidden", "a long name.text", "alpha.txt", "Beta.doc", "zeta"},
       "         5 file(s)      1,235,827 bytes",
       "         0 dir(s)  1,234,567,890 bytes free"},
      {"dir /a:h",
       {".hidden"},
       "         1 file(s)              3 bytes",
       "         0 dir(s)  1,234,567,890 bytes free"},
      {"dir /a:r",
       {"zeta"},
       "         1 file(s)              7 bytes",
       "         0 dir(s)  1,234,567,890 bytes free"},
      {"dir /a",
       {".hidden", "a long name.text", "alpha.txt", "Beta.doc", "docs", "zeta"},
       "         5 file(s)      1,235,827 bytes",
       kOneDir},
      {"dir /a:a /o:n",
       {".hidden", "a long name.text", "alpha.txt", "Beta.doc", "zeta"},
       "         5 file(s)      1,235,827 bytes",
       "         0 dir(s)  1,234,567,890 bytes free"},
      {"dir /ad-h", {"docs"}, "         0 file(s)              0 bytes", kOneDir},
  };
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(c.line);
    GetConsole().ClearScreen();
    Run(c.line);
    EXPECT_EQ(Written(), RootListing(c.names, c.files_line, c.dirs_line));
  }
}

TEST_F(DirTest, WildcardsAndNamesPickEntriesByEitherName) {
  struct NameCase {
    std::string line;
    std::vector<std::string> names;
    std::string files_line;
  };
  const std::vector<NameCase> cases = {
      {"dir *.txt", {"alpha.txt"}, "         1 file(s)          1,200 bytes"},
      {"dir a*.*", {"a long name.text", "alpha.txt"}, "         2 file(s)      1,235,767 bytes"},
      {"dir alongn~1.tex", {"a long name.text"}, "         1 file(s)      1,234,567 bytes"},
      {"dir \"a long name.text\"", {"a long name.text"}, "         1 file(s)      1,234,567 bytes"},
      {"dir BETA.DOC", {"Beta.doc"}, "         1 file(s)             50 bytes"},
      // A name without an extension stands for NAME.* .
      {"dir zeta", {"zeta"}, "         1 file(s)              7 bytes"},
      {"dir C:\\b*", {"Beta.doc"}, "         1 file(s)             50 bytes"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.line);
    GetConsole().ClearScreen();
    Run(c.line);
    EXPECT_EQ(Written(),
              RootListing(c.names, c.files_line, "         0 dir(s)  1,234,567,890 bytes free"));
  }
}

TEST_F(DirTest, NothingMatchingAndBadPathsAnswerWithDosMessages) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"dir *.exe", {kHeader[0], kHeader[1], " Directory of C:\\", "", "File not found"}},
      {"dir nothere\\*.*", {"File not found"}},
      {"dir Q:", {"Invalid drive specification"}},
      {"dir /x", {"Invalid switch - /X"}},
      {"dir /o:q", {"Invalid switch - /O:Q"}},
      {"dir a b", {"Too many parameters"}},
  };
  for (const auto& [line, rows] : cases) {
    SCOPED_TRACE(line);
    GetConsole().ClearScreen();
    Run(line);
    EXPECT_EQ(Written(), rows);
  }
}

TEST_F(DirTest, WideAndBareFormsShowOnlyNames) {
  Run("dir /w /o:n");
  EXPECT_EQ(Written(), (std::vector<std::string>{
                           kHeader[0], kHeader[1], " Directory of C:\\", "",
                           "ALONGN~1.TEX    ALPHA.TXT       BETA.DOC        [DOCS]          ZETA",
                           kAllFiles, kOneDir}));
  GetConsole().ClearScreen();
  Run("dir /b /o:n");
  EXPECT_EQ(Written(), (std::vector<std::string>{"a long name.text", "alpha.txt", "Beta.doc",
                                                 "docs", "zeta"}));
}

// Listings not sorted by a switch all take one order: names in any case,
// the host's own bytes where they are the same.
TEST_F(DirTest, UnsortedListingsTakeOneOrder) {
  for (const char* name : {"beta", "Alpha", "Gamma", "delta", "ALPHA"}) {
    File(c() / "top" / name / "f.txt", "f");
  }
  File(c() / "top" / "Zed.txt", "z");
  File(c() / "top" / "apple.txt", "a");
  const std::vector<std::string> order = {"ALPHA", "Alpha", "apple.txt", "beta",
                                          "delta", "Gamma", "Zed.txt"};
  EXPECT_EQ(Shown("dir /b top"), order);
  const std::vector<std::string> tree = Shown("tree top /a");
  std::vector<std::string> branches;
  for (const std::string& row : tree) {
    if (row.starts_with("+---") || row.starts_with("\\---")) branches.push_back(row.substr(4));
  }
  EXPECT_EQ(branches, (std::vector<std::string>{"ALPHA", "Alpha", "beta", "delta", "Gamma"}));
  std::vector<std::string> walked;
  for (const std::string& row : Shown("dir /s /b top\\*.txt")) walked.push_back(row);
  EXPECT_EQ(walked, (std::vector<std::string>{"C:\\top\\apple.txt", "C:\\top\\Zed.txt",
                                              "C:\\top\\ALPHA\\f.txt", "C:\\top\\Alpha\\f.txt",
                                              "C:\\top\\beta\\f.txt", "C:\\top\\delta\\f.txt",
                                              "C:\\top\\Gamma\\f.txt"}));
}

// A bare walk of every name shows the long names as they are (none needs
// its alias), in the one order, /L the names in small letters; hidden
// entries are passed by and neither a hidden directory nor a link is
// entered; /A:H shows the hidden ones only. A directory below the root has
// "." and "..", which a bare listing never shows.
TEST_F(DirTest, ABareWalkOfEveryNameShowsLongNamesOnly) {
  using Rows = std::vector<std::string>;
  File(c() / "proj" / "Read Me First.txt", "r");
  File(c() / "proj" / "src" / "main program.cpp", "m");
  File(c() / "proj" / "src" / "MAIN PROGRAM.CPP", "M");
  File(c() / "proj" / "src" / ".cache" / "x.o", "x");
  File(c() / "proj" / ".git" / "config", "g");
  Directory(c() / "proj" / "empty");
  fs::create_directory_symlink("src", c() / "proj" / "again");
  StartIn(c() / "proj");
  EXPECT_EQ(
      Shown("dir /s /b"),
      (Rows{"C:\\proj\\again", "C:\\proj\\empty", "C:\\proj\\Read Me First.txt", "C:\\proj\\src",
            "C:\\proj\\src\\MAIN PROGRAM.CPP", "C:\\proj\\src\\main program.cpp"}));
  EXPECT_EQ(Shown("dir /s /b /l src"),
            (Rows{"C:\\proj\\src\\main program.cpp", "C:\\proj\\src\\main program.cpp"}));
  EXPECT_EQ(Shown("dir /s /b /a:h"), (Rows{"C:\\proj\\.git", "C:\\proj\\src\\.cache"}));
  EXPECT_EQ(Shown("dir /s /b empty"), Rows{});
  EXPECT_EQ(Shown("dir /b empty"), Rows{});
}

TEST_F(DirTest, SubdirectoriesAreListedEachWithItsTotalsThenAllTogether) {
  File(c() / "proj" / "a.txt", std::string(10, 'a'));
  File(c() / "proj" / "sub" / "b.txt", std::string(20, 'b'));
  File(c() / "proj" / "sub" / "deep" / "c.txt", std::string(30, 'c'));
  File(c() / "proj" / "sub" / "notes.doc", "");
  Directory(c() / "proj" / "empty");
  StartIn(c() / "proj");
  Run("dir *.txt /s");
  EXPECT_EQ(Written(), (std::vector<std::string>{
                           kHeader[0],
                           kHeader[1],
                           " Directory of C:\\proj",
                           "",
                           "A        TXT            10  03-07-96 10:00a a.txt",
                           "         1 file(s)             10 bytes",
                           "",
                           " Directory of C:\\proj\\sub",
                           "",
                           "B        TXT            20  03-07-96 10:00a b.txt",
                           "         1 file(s)             20 bytes",
                           "",
                           " Directory of C:\\proj\\sub\\deep",
                           "",
                           "C        TXT            30  03-07-96 10:00a c.txt",
                           "         1 file(s)             30 bytes",
                           "",
                           "Total files listed:",
                           "         3 file(s)             60 bytes",
                           "         0 dir(s)  1,234,567,890 bytes free",
                       }));
}

TEST_F(DirTest, DotEntriesAndTheDriveWithoutLabelOrFreeFigure) {
  File(d() / "work" / "x.txt", "x", 1996, 3, 8, 23, 59);
  SetTime(d() / "work", 1996, 3, 8, 8, 15);
  SetTime(d(), 1990, 1, 1, 0, 0);
  Run("dir d:\\work");
  EXPECT_EQ(Written(), (std::vector<std::string>{
                           " Volume in drive D has no label",
                           " Directory of D:\\work",
                           "",
                           ".              <DIR>        03-08-96  8:15a .",
                           "..             <DIR>        01-01-90 12:00a ..",
                           "X        TXT             1  03-08-96 11:59p x.txt",
                           "         1 file(s)              1 bytes",
                           "         2 dir(s)",
                       }));
}

// Figures too wide for their columns widen them, a blank still before each;
// the free space is that of the listed directory's own file system ("mnt"
// stands for a smaller one mounted below C:\).
TEST_F(DirTest, WideFiguresKeepABlankAndFreeSpaceIsTheDirectorysOwn) {
  Directory(c() / "mnt", 1996, 3, 7, 10, 0);
  host_.free_bytes[c() / "mnt"] = 2199023255552;  // 2 TiB
  for (const auto& [name, size] : {std::pair{"huge.img", 12884901888}, {"big.img", 9999999999}}) {
    File(c() / "mnt" / name, "");
    fs::resize_file(c() / "mnt" / name, size);  // sparse: no disk space taken
    SetTime(c() / "mnt" / name, 1996, 3, 7, 10, 0);
  }
  SetTime(c() / "mnt", 1996, 3, 7, 10, 0);
  SetTime(c(), 1996, 3, 7, 10, 0);
  Run("dir mnt");
  EXPECT_EQ(Written(), (std::vector<std::string>{
                           kHeader[0],
                           kHeader[1],
                           " Directory of C:\\mnt",
                           "",
                           ".              <DIR>        03-07-96 10:00a .",
                           "..             <DIR>        03-07-96 10:00a ..",
                           "BIG      IMG 9,999,999,999  03-07-96 10:00a big.img",
                           "HUGE     IMG 12,884,901,888  03-07-96 10:00a huge.img",
                           "         2 file(s) 22,884,901,887 bytes",
                           "         2 dir(s) 2,199,023,255,552 bytes free",
                       }));
}

TEST_F(DirTest, PausesAfterEachScreenfulUntilAKey) {
  for (int i = 1; i <= 30; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%02d.txt", i);
    File(c() / "many" / name, std::string(static_cast<std::size_t>(i), 'x'));
  }
  Directory(c() / "many");
  SetTime(c(), 1996, 3, 7, 10, 0);
  keys().After(1).Type(" ");
  Run("Dir /P many");
  ASSERT_EQ(SeenAtKeys().size(), 1u);
  std::vector<std::string> first = {kHeader[0],
                                    kHeader[1],
                                    " Directory of C:\\many",
                                    "",
                                    ".              <DIR>        03-07-96 10:00a .",
                                    "..             <DIR>        03-07-96 10:00a .."};
  auto entry = [](int i) {
    char line[80];
    std::snprintf(line, sizeof line, "F%02d      TXT %13d  03-07-96 10:00a f%02d.txt", i, i, i);
    return std::string(line);
  };
  for (int i = 1; i <= 17; ++i) first.push_back(entry(i));
  first.push_back("Press any key to continue . . .");
  first.push_back("");
  EXPECT_EQ(RowsOf(SeenAtKeys()[0]), first);

  // After the key: the prompt scrolls up, the listing goes on.
  std::vector<std::string> rest = {"(continuing C:\\many)"};
  for (int i = 18; i <= 30; ++i) rest.push_back(entry(i));
  rest.push_back("        30 file(s)            465 bytes");
  rest.push_back("         2 dir(s)  1,234,567,890 bytes free");
  const std::vector<std::string> now = Rows(kScrollRows);
  EXPECT_EQ(std::vector<std::string>(now.end() - 1 - static_cast<long>(rest.size()), now.end() - 1),
            rest);
  EXPECT_EQ(now[kScrollRows - 1], "");
  EXPECT_EQ(now[kScrollRows - 2 - static_cast<long>(rest.size())],
            "Press any key to continue . . .");
}

// Wide, a page holds 19 rows of five names below the heading: 95 names.
TEST_F(DirTest, AWideListingPagesByItsRowsNotByItsEntries) {
  for (int i = 1; i <= 120; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "w%03d.txt", i);
    File(c() / "wide" / name, "");
  }
  keys().After(1).Type(" ");
  Run("dir /p /w wide");
  ASSERT_EQ(SeenAtKeys().size(), 1u);
  auto row = [](int first) {
    std::string text;
    for (int i = first; i < first + 5; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "W%03d.TXT", i);
      text += name;
      if (i < first + 4) text += "        ";
    }
    return text;
  };
  const std::vector<std::string> page = RowsOf(SeenAtKeys()[0]);
  EXPECT_EQ(page[4], "[.]             [..]            W001.TXT        W002.TXT        W003.TXT");
  EXPECT_EQ(page[3], "");
  EXPECT_EQ(page[5], row(4));
  EXPECT_EQ(page[22], row(4 + 5 * 17));  // the 19th row of names
  EXPECT_EQ(page[23], "Press any key to continue . . .");
  const std::vector<std::string> rows = Written();
  EXPECT_EQ(rows[rows.size() - 9], "(continuing C:\\wide)");
  EXPECT_EQ(rows[rows.size() - 8], row(94));
  EXPECT_EQ(rows[rows.size() - 3], "W119.TXT        W120.TXT");
}

// The attributes kept beside each file cost the host a look per file. The
// first page of a listing looks up those of the entries it shows (17 files,
// and the 18th, whose line opens the next page); a /A filter needs them all.
TEST_F(DirTest, TheFirstPageLooksUpOnlyTheKeptAttributesItNeeds) {
  for (int i = 1; i <= 30; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%02d.txt", i);
    File(c() / "many" / name, "");
  }
  ASSERT_EQ(
      host_.utilities.WriteXattr(c() / "many" / "f25.txt", "user.DOSATTRIB", std::string("0x22")),
      XattrStatus::kDone);
  keys().After(1).Press("\x03");
  Run("dir /p many");
  EXPECT_LE(host_.utilities.xattr_reads, 18);
  EXPECT_EQ(Written().back(), "Press any key to continue . . .^C");

  // The whole listing still leaves the hidden file out of the list and the
  // count.
  host_.utilities.xattr_reads = 0;
  GetConsole().ClearScreen();
  keys().After(1).Type(" ");
  Run("dir /p many");
  EXPECT_EQ(host_.utilities.xattr_reads, 30);
  const std::vector<std::string> rows = Written();
  EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                          [](const std::string& row) { return row.ends_with("f25.txt"); }),
            0);
  EXPECT_EQ(rows[rows.size() - 2], "        29 file(s)              0 bytes");

  host_.utilities.xattr_reads = 0;
  GetConsole().ClearScreen();
  Run("dir /b /a:h many");
  EXPECT_EQ(Written(), (std::vector<std::string>{"f25.txt"}));
  EXPECT_EQ(host_.utilities.xattr_reads, 30);
}

// Piped into MORE, a listing with /P stops once a page, at MORE's prompt:
// the keys are not asked for twice.
TEST_F(DirTest, APagedListingPipedIntoMoreStopsOnceAPage) {
  for (int i = 1; i <= 30; ++i) File(c() / "many" / ("f" + std::to_string(i)), "");
  keys().After(1).Type(" ");
  Run("dir /p many | more");
  ASSERT_EQ(SeenAtKeys().size(), 1u);
  EXPECT_EQ(RowsOf(SeenAtKeys()[0])[23], "-- More --");
  EXPECT_TRUE(Written().back().ends_with("bytes free"));
}

TEST_F(DirTest, CtrlCStopsTheListingAndOtherKeysWaitForTheNextReader) {
  for (int i = 1; i <= 30; ++i) File(c() / "many" / ("f" + std::to_string(i)), "");
  keys().Type("\x03").Type("q");
  Run("dir many");
  EXPECT_EQ(Written(), (std::vector<std::string>{"^C"}));
  EXPECT_EQ(GetConsole().PollKey(), "q");
}

}  // namespace
}  // namespace vk::test
