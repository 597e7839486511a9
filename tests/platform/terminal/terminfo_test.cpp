#include "platform/terminal/terminfo.hpp"

#include <gtest/gtest.h>

namespace vk {
namespace {

// Values as `infocmp -1x xterm-256color` lists them on Debian's ncurses-base.
TEST(TerminfoTest, ReadsStandardAndExtendedCapabilitiesOfAnEntry) {
  const Terminfo xterm = Terminfo::Load("xterm-256color");
  EXPECT_EQ(xterm.String("kcuu1"), "\x1bOA");
  EXPECT_EQ(xterm.String("kUP5"), "\x1b[1;5A");  // extended: Ctrl+Up
  EXPECT_EQ(xterm.Number("colors"), 256);
  EXPECT_TRUE(xterm.Flag("bce"));
  EXPECT_FALSE(xterm.Flag("hz"));
}

TEST(TerminfoTest, FormatsParameterisedStrings) {
  const Terminfo xterm = Terminfo::Load("xterm-256color");
  EXPECT_EQ(xterm.Format("ech", 12), "\x1b[12X");
  EXPECT_EQ(xterm.Format("rep", 'x', 5), "x\x1b[4b");
  EXPECT_EQ(xterm.Format("no-such-capability", 1), std::nullopt);
}

TEST(TerminfoTest, UnknownOrEmptyTermGivesAnEmptyDescription) {
  for (const char* term : {"", "no-such-terminal-here", "../../etc/passwd"}) {
    const Terminfo none = Terminfo::Load(term);
    EXPECT_TRUE(none.strings.empty()) << term;
    EXPECT_EQ(none.Number("colors"), std::nullopt) << term;
  }
}

}  // namespace
}  // namespace vk
