// COPY /A and /B: a text up to its Ctrl-Z and ending with one, or every
// byte; and COPY CON, the keyboard's lines into a file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos_fixture.hpp"

namespace vk::test {
namespace {

using Lines = std::vector<std::string>;

// A COPY line, the file it makes and the bytes that file must hold.
struct CopyCase {
  std::string line;
  std::string target;
  std::string content;
};

class CopyModesTest : public DosFixture {
 protected:
  // Runs each line: one file copied, holding exactly the bytes given.
  void ExpectCopies(const std::vector<CopyCase>& cases) {
    for (const CopyCase& copy : cases) {
      SCOPED_TRACE(copy.line);
      const Lines rows = Shown(copy.line);
      ASSERT_FALSE(rows.empty());
      EXPECT_EQ(rows.back(), "        1 file(s) copied");
      EXPECT_EQ(Read(c() / copy.target), copy.content);
    }
  }
};

TEST_F(CopyModesTest, TextUpToItsCtrlZOrEveryByte) {
  File(c() / "text.txt",
       "line 1\r\nline 2\r\n\x1a"
       "after the end");
  File(c() / "a.txt",
       "a\x1a"
       "hidden");
  File(c() / "b.txt", "b");
  ExpectCopies({
      {"copy /a text.txt t1.txt", "t1.txt", "line 1\r\nline 2\r\n\x1a"},
      {"copy /b text.txt t2.txt", "t2.txt",
       "line 1\r\nline 2\r\n\x1a"
       "after the end"},
      {"copy text.txt t3.txt", "t3.txt",
       "line 1\r\nline 2\r\n\x1a"
       "after the end"},
      {"copy /a a.txt+b.txt t4.txt", "t4.txt", "ab\x1a"},
      {"copy a.txt+b.txt t5.txt", "t5.txt", "a\x1ahiddenb"},
      {"copy /a /b text.txt t6.txt", "t6.txt",
       "line 1\r\nline 2\r\n\x1a"
       "after the end"},
      {"copy /b a.txt /a t7.txt", "t7.txt", "a\x1a"},
  });
}

// A /A or /B counts for the name it follows and every later one, until the
// next; one before the first name counts for all. On a source /A reads up to
// its Ctrl-Z, on the target it writes one at the end. A join is binary
// unless /A is typed.
TEST_F(CopyModesTest, ASwitchCountsForTheNameItFollowsAndTheNamesAfter) {
  File(c() / "a.txt",
       "A1\x1a"
       "A2");
  File(c() / "b.txt",
       "B1\x1a"
       "B2");
  fs::create_directory(c() / "sub");
  ExpectCopies({
      {"copy a.txt /a t1.txt", "t1.txt", "A1\x1a"},
      {"copy /a a.txt t2.txt /b", "t2.txt", "A1"},
      {"copy a.txt t3.txt /a", "t3.txt",
       "A1\x1a"
       "A2\x1a"},
      {"copy a.txt /a t4.txt /b", "t4.txt", "A1"},
      {"copy /a a.txt /b t5.txt", "t5.txt",
       "A1\x1a"
       "A2"},
      {"copy /b a.txt /a t6.txt", "t6.txt", "A1\x1a"},
      {"copy a.txt /a sub", "sub/a.txt", "A1\x1a"},
      // Joined: the switch after "a.txt+b.txt" follows b.txt, not a.txt.
      {"copy a.txt+b.txt /a t7.txt", "t7.txt",
       "A1\x1a"
       "A2B1\x1a"},
      {"copy a.txt+b.txt/a t8.txt", "t8.txt",
       "A1\x1a"
       "A2B1\x1a"},
      {"copy a.txt /a + b.txt /b t9.txt", "t9.txt",
       "A1B1\x1a"
       "B2"},
      {"copy /a a.txt+b.txt /b t10.txt", "t10.txt",
       "A1B1\x1a"
       "B2"},
      {"copy a.txt + b.txt t11.txt /a", "t11.txt",
       "A1\x1a"
       "A2B1\x1a"
       "B2\x1a"},
  });
  EXPECT_EQ(Read(c() / "a.txt"),
            "A1\x1a"
            "A2");
}

// Without a destination the join goes onto the first source, written as
// the last /A or /B says.
TEST_F(CopyModesTest, AJoinOntoItsFirstSourceEndsAsTheLastSwitchSays) {
  File(c() / "a.txt", "A1");
  File(c() / "b.txt",
       "B1\x1a"
       "B2");
  File(c() / "c.txt",
       "C1\x1a"
       "C2");
  EXPECT_EQ(Shown("copy a.txt+b.txt /b + c.txt /a").back(), "        1 file(s) copied");
  EXPECT_EQ(Read(c() / "a.txt"),
            "A1B1\x1a"
            "B2C1\x1a");
  File(c() / "a.txt", "A1");
  EXPECT_EQ(Shown("copy /a a.txt+b.txt /b").back(), "        1 file(s) copied");
  EXPECT_EQ(Read(c() / "a.txt"),
            "A1B1\x1a"
            "B2");
}

TEST_F(CopyModesTest, CopyConTakesTheLinesTypedUntilCtrlZ) {
  keys().Line("first line").Type("second").Enter().Press("\x1a").Enter();
  EXPECT_EQ(Shown("copy con typed.txt"),
            (Lines{"first line", "second", "^Z", "        1 file(s) copied"}));
  EXPECT_EQ(Read(c() / "typed.txt"), "first line\r\nsecond\r\n");
  EXPECT_EQ(Shown("type typed.txt"), (Lines{"first line", "second"}));
}

}  // namespace
}  // namespace vk::test
