// TYPE and MORE: text decoded into code page 437, lines ended by LF, a page
// at a time through MORE with keys, and Ctrl-C.

#include <gtest/gtest.h>

#include "console/keys.hpp"
#include "dos_fixture.hpp"

namespace vk::test {
namespace {

using Lines = std::vector<std::string>;

class TypeMoreTest : public DosFixture {
 protected:
  // "line 1" to "line N", each ended by LF.
  static std::string Numbered(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
  }
  static Lines NumberedRows(int first, int last) {
    Lines rows;
    for (int i = first; i <= last; ++i) rows.push_back("line " + std::to_string(i));
    return rows;
  }
};

// A line that is UTF-8 throughout is read as UTF-8; any other line is code
// page 437 byte for byte (its box characters would otherwise pass for UTF-8).
TEST_F(TypeMoreTest, ShowsUtf8AsTheCharactersItHoldsAndOtherBytesAsThemselves) {
  File(c() / "text.txt",
       "Gr\xc3\xbc\xc3\x9f"
       "e \xe2\x96\x91\xe2\x96\x92\xe2\x96\x93 \xe2\x98\xba\r\n"  // UTF-8
       "\xb0\xb1\xb2 \xc9\xcd\xbb\n"                              // code page 437
       "tab\there\n"
       "no CR\n"
       "\xe4\xb8\xad one\n"  // a character code page 437 lacks
       "last, no line end");
  EXPECT_EQ(Shown("Type text.txt"), (Lines{"Grüße ░▒▓ ☺", "░▒▓ ╔═╗", "tab     here", "no CR",
                                           "? one", "last, no line end"}));
  EXPECT_EQ(GetConsole().CursorColumn(), 1);
}

TEST_F(TypeMoreTest, CtrlZEndsTheTextAndLongLinesWrap) {
  File(c() / "stop.txt", "one\ntwo\x1athree\n");
  EXPECT_EQ(Shown("type stop.txt"), (Lines{"one", "two"}));
  File(c() / "wide.txt", std::string(100, 'w') + "\nnext\n");
  EXPECT_EQ(Shown("type wide.txt"), (Lines{std::string(80, 'w'), std::string(20, 'w'), "next"}));
  File(c() / "row.txt", std::string(80, 'r') + "\nafter\n");  // a full row and its LF are one row
  EXPECT_EQ(Shown("type row.txt"), (Lines{std::string(80, 'r'), "after"}));
}

TEST_F(TypeMoreTest, AnswersForWhatCannotBeShown) {
  Directory(c() / "sub");
  const std::vector<std::pair<std::string, Lines>> cases = {
      {"Type nothere.txt", {"File not found - nothere.txt"}},
      {"Type Autoexec.bat | More", {"File not found - Autoexec.bat"}},
      {"Type sub", {"Access denied"}},
      {"Type *.txt", {"File not found - *.txt"}},
      {"Type ", {"Required parameter missing"}},
      {"Type a b", {"Too many parameters"}},
      {"Type q:x", {"Invalid drive specification"}},
  };
  for (const auto& [line, rows] : cases) EXPECT_EQ(Shown(line), rows) << line;
}

TEST_F(TypeMoreTest, MorePagesAScreenfulAtATimeAndAnyKeyGoesOn) {
  File(c() / "big.txt", Numbered(60));
  keys().After(1).Type(" ").After(1).Extended(scan::kDown);  // an extended key goes on too
  GetConsole().ClearScreen();
  Run("type big.txt | more");
  ASSERT_EQ(SeenAtKeys().size(), 2u);
  Lines first = NumberedRows(1, 23);
  first.push_back("-- More --");
  first.push_back("");
  EXPECT_EQ(RowsOf(SeenAtKeys()[0]), first);
  Lines second = NumberedRows(24, 46);
  second.push_back("-- More --");
  second.push_back("");
  EXPECT_EQ(RowsOf(SeenAtKeys()[1]), second);
  Lines last = NumberedRows(39, 46);
  last.push_back("-- More --");
  for (const std::string& row : NumberedRows(47, 60)) last.push_back(row);
  last.push_back("");
  last.push_back("");
  EXPECT_EQ(Rows(), last);
  EXPECT_TRUE(keys().Empty());
  EXPECT_EQ(GetConsole().PollKey(), "");  // no half of the extended key is left over
}

TEST_F(TypeMoreTest, APageStartedLowOnTheScreenStillShowsItsFirstLine) {
  File(c() / "ten.txt", Numbered(10));
  File(c() / "thirty.txt", Numbered(30));
  GetConsole().ClearScreen();
  GetConsole().MoveCursor(20, 1);
  Run("more ten.txt");  // shorter than a page: no stop
  EXPECT_EQ(Rows(24)[23], "");
  EXPECT_EQ(Rows(24)[22], "line 10");
  GetConsole().ClearScreen();
  GetConsole().MoveCursor(20, 1);
  keys().After(1).Type("x");
  Run("more thirty.txt");
  ASSERT_EQ(SeenAtKeys().size(), 1u);
  Lines first = NumberedRows(1, 23);
  first.push_back("-- More --");
  first.push_back("");
  EXPECT_EQ(RowsOf(SeenAtKeys()[0]), first);
}

TEST_F(TypeMoreTest, CtrlCAtThePromptStopsAndKeysTypedAheadStay) {
  File(c() / "big.txt", Numbered(60));
  keys().After(1).Type("\x03").Type("k");
  GetConsole().ClearScreen();
  Run("Type big.txt | More");
  const Lines rows = Rows();
  // The line end after "^C" scrolls the page up one row.
  EXPECT_EQ(rows[21], "line 23");
  EXPECT_EQ(rows[22], "-- More --^C");
  EXPECT_EQ(rows[23], "");
  EXPECT_EQ(GetConsole().CursorRow(), 24);
  EXPECT_EQ(GetConsole().PollKey(), "k");
}

TEST_F(TypeMoreTest, SetAndPathGoThroughThePagerToo) {
  Run("set zz=1");
  GetConsole().ClearScreen();
  Run("Set | More");
  EXPECT_EQ(Written(), (Lines{"COMSPEC=C:\\COMMAND.COM", "PROMPT=$P$G", "ZZ=1"}));
  EXPECT_EQ(Shown("Path | More"), Lines{"No Path"});
}

}  // namespace
}  // namespace vk::test
