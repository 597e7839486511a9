// Console keys as the bytes a terminal sends for them to the child.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "console/key_table.hpp"
#include "console/keys.hpp"
#include "platform/interpreter/terminal_screen.hpp"
#include "platform/terminal/key_decoder.hpp"
#include "platform/terminal/terminfo.hpp"
#include "support/fakes.hpp"

namespace vk {
namespace {

class KeyEncodingTest : public ::testing::Test, protected test::ConsoleFixture {
 protected:
  std::string Sent(const std::string& key) {
    sent_.clear();
    terminal_.SendKey(key);
    return sent_;
  }
  std::string sent_;
  TerminalScreen terminal_{console, [this](std::string_view bytes) { sent_ += bytes; }};
};

TEST_F(KeyEncodingTest, KeysBecomeTheBytesXtermSends) {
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
      {"\x03", "\x03"},  // Ctrl+C reaches the child's terminal as it is: its interrupt
      {"\x1a", "\x1a"},  // Ctrl+Z and Ctrl+\, its suspend and quit characters
      {"\x1c", "\x1c"},
      {"\n", "\n"},          // Ctrl+J, Ctrl+Enter
      {"\x81", "\xC3\xBC"},  // ü in code page 437, UTF-8 at the terminal
      {ExtendedKey(scan::kUp), "\x1b[A"},
      {ExtendedKey(scan::kLeft), "\x1b[D"},
      {ExtendedKey(scan::kHome), "\x1b[H"},
      {ExtendedKey(scan::kPgDn), "\x1b[6~"},
      {ExtendedKey(scan::kDel), "\x1b[3~"},
      {ExtendedKey(scan::kF1), "\x1bOP"},
      {ExtendedKey(scan::kF10), "\x1b[21~"},
      {ExtendedKey(scan::kF12), "\x1b[24~"},
      {ExtendedKey(94), "\x1b[1;5P"},    // Ctrl+F1
      {ExtendedKey(139), "\x1b[23;3~"},  // Alt+F11
      {ExtendedKey(scan::kCtrlLeft), "\x1b[1;5D"},
      {ExtendedKey(152), "\x1b[1;3A"},  // Alt+Up
      {ExtendedKey(15), "\x1b[Z"},      // Shift+Tab
      {ExtendedKey(16), "\x1bq"},       // Alt+Q
      {ExtendedKey(44), "\x1bz"},       // Alt+Z
      {ExtendedKey(121),
       "\x1b"
       "2"},                                   // Alt+2
      {ExtendedKey(28), "\x1b\r"},             // Alt+Enter
      {ExtendedKey(3), std::string(1, '\0')},  // Ctrl+@
      {ExtendedKey(76), "\x1b[E"},             // the keypad's middle key
      // Keys xterm sends as another key's bytes, in the CSI u form.
      {"\x7f", "\x1b[127;5u"},              // Ctrl+Backspace
      {ExtendedKey(142), "\x1b[57412;5u"},  // Ctrl with the keypad's -
      {std::string(2, '\0'), "\x03"},       // Ctrl+Break interrupts, as Ctrl+C does
      {ExtendedKey(200), ""},               // no key of the PC keyboard: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.key));
    EXPECT_EQ(Sent(c.key), c.bytes);
  }
}

TEST_F(KeyEncodingTest, CursorKeysFollowTheModeTheChildAsksFor) {
  terminal_.Feed("\x1b[?1h");  // application cursor keys
  EXPECT_EQ(Sent(ExtendedKey(scan::kUp)), "\x1bOA");
}

// Every key text of the PC keyboard, sent as a terminal sends it and read
// back by the program's own key decoder, is the same key text: the child is
// told exactly the key the user pressed.
TEST_F(KeyEncodingTest, EveryKeyReadsBackAsItself) {
  std::set<std::string> texts;
  for (const PcKey& key : PcKeys())
    for (KeyModifier modifier : kKeyModifiers) texts.insert(key.Code(modifier).Text());
  texts.erase("");
  EXPECT_GT(texts.size(), 200u);
  for (const std::string& text : texts) {
    SCOPED_TRACE(testing::PrintToString(text));
    const std::string bytes = Sent(text);
    // Ctrl+Break goes as the interrupt character, which reads as Ctrl+C.
    const std::string expected = text == std::string(2, '\0') ? "\x03" : text;
    EXPECT_EQ(DecodeKeys(bytes, Terminfo{}), std::vector<std::string>{expected})
        << testing::PrintToString(bytes);
  }
}

}  // namespace
}  // namespace vk
