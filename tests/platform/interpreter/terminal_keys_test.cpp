// Console keys as the bytes a terminal sends for them.

#include <gtest/gtest.h>

#include <string>

#include "console/keys.hpp"
#include "platform/interpreter/terminal_screen.hpp"
#include "support/fakes.hpp"

namespace vk {
namespace {

class TerminalKeysTest : public ::testing::Test, protected test::ConsoleFixture {
 protected:
  std::string Sent(const std::string& key) {
    sent_.clear();
    terminal_.SendKey(key);
    return sent_;
  }
  std::string sent_;
  TerminalScreen terminal_{console, [this](std::string_view bytes) { sent_ += bytes; }};
};

TEST_F(TerminalKeysTest, KeysBecomeTheirTerminalSequences) {
  struct Case {
    std::string key;
    std::string bytes;
  };
  const Case cases[] = {
      {"a", "a"},
      {"\r", "\r"},
      {"\b", "\x7f"},
      {"\t", "\t"},
      {"\x1b", "\x1b"},
      {"\x03", "\x03"},      // Ctrl+C reaches the child's terminal as it is
      {"\x81", "\xC3\xBC"},  // ü in code page 437, UTF-8 at the terminal
      {ExtendedKey(scan::kUp), "\x1b[A"},
      {ExtendedKey(scan::kLeft), "\x1b[D"},
      {ExtendedKey(scan::kHome), "\x1b[H"},
      {ExtendedKey(scan::kPgDn), "\x1b[6~"},
      {ExtendedKey(scan::kDel), "\x1b[3~"},
      {ExtendedKey(scan::kF1), "\x1bOP"},
      {ExtendedKey(scan::kF10), "\x1b[21~"},
      {ExtendedKey(scan::kF12), "\x1b[24~"},
      {ExtendedKey(scan::kCtrlLeft), "\x1b[1;5D"},
      {ExtendedKey(16), "\x1bq"},  // Alt+Q
      {ExtendedKey(44), "\x1bz"},  // Alt+Z
      {ExtendedKey(3), ""},        // no terminal sequence: nothing is sent
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.key));
    EXPECT_EQ(Sent(c.key), c.bytes);
  }
}

TEST_F(TerminalKeysTest, CursorKeysFollowTheModeTheChildAsksFor) {
  terminal_.Feed("\x1b[?1h");  // application cursor keys
  EXPECT_EQ(Sent(ExtendedKey(scan::kUp)), "\x1bOA");
}

}  // namespace
}  // namespace vk
