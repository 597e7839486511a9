// COPY /A and /B: a text up to its Ctrl-Z and ending with one, or every
// byte; and COPY CON, the keyboard's lines into a file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos_fixture.hpp"

namespace vk::test {
namespace {

using Lines = std::vector<std::string>;

class CopyModesTest : public DosFixture {};

TEST_F(CopyModesTest, TextUpToItsCtrlZOrEveryByte) {
  File(c() / "text.txt",
       "line 1\r\nline 2\r\n\x1a"
       "after the end");
  File(c() / "a.txt",
       "a\x1a"
       "hidden");
  File(c() / "b.txt", "b");
  struct ModeCase {
    std::string line;
    std::string target;
    std::string content;
  };
  const std::vector<ModeCase> cases = {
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
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.line);
    const Lines rows = Shown(c.line);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), "        1 file(s) copied");
    EXPECT_EQ(Read(this->c() / c.target), c.content);
  }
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
