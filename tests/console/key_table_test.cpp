#include "console/key_table.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "console/keys.hpp"

namespace vk {
namespace {

std::string Char(int code) {
  return std::string(1, static_cast<char>(code));
}

// The key called `name`; the tests name keys as the table does, so its names
// are checked with its codes.
const PcKey* FindPcKey(std::string_view name) {
  for (const PcKey& key : PcKeys())
    if (key.name == name) return &key;
  return nullptr;
}

std::string TextOf(std::string_view name, KeyModifier modifier = KeyModifier::kNone) {
  const PcKey* key = FindPcKey(name);
  return key != nullptr ? key->Code(modifier).Text() : "no key " + std::string(name);
}

// The scan codes the program tests, and the Ctrl forms of the line editor.
TEST(KeyTableTest, NavigationAndFunctionKeysGiveTheScanCodesTheProgramTests) {
  const std::pair<std::string_view, int> cases[] = {
      {"Up", 72},   {"Down", 80}, {"Left", 75}, {"Right", 77}, {"PgUp", 73},
      {"PgDn", 81}, {"Home", 71}, {"End", 79},  {"Ins", 82},   {"Del", 83},
      {"F1", 59},   {"F10", 68},  {"F11", 133}, {"F12", 134},
  };
  for (const auto& [name, scan_code] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(TextOf(name), ExtendedKey(scan_code));
    const KeyPress press = FindKeyPress(ExtendedKey(scan_code));
    ASSERT_TRUE(press);
    EXPECT_EQ(press.key->name, name);
    EXPECT_EQ(press.modifier, KeyModifier::kNone);
  }
  EXPECT_EQ(TextOf("Left", KeyModifier::kCtrl), ExtendedKey(115));
  EXPECT_EQ(TextOf("Right", KeyModifier::kCtrl), ExtendedKey(116));
  EXPECT_EQ(TextOf("End", KeyModifier::kCtrl), ExtendedKey(117));
}

// Alt with a letter gives the letter key's scan code, which runs along the
// keyboard's rows: Q to P from 16, A to L from 30, Z to M from 44.
TEST(KeyTableTest, AltLettersFollowTheKeyboardRows) {
  const std::pair<std::string_view, int> rows[] = {
      {"QWERTYUIOP", 16}, {"ASDFGHJKL", 30}, {"ZXCVBNM", 44}};
  for (const auto& [letters, first] : rows) {
    for (std::size_t i = 0; i < letters.size(); ++i) {
      const std::string name(1, letters[i]);
      SCOPED_TRACE(name);
      const int scan_code = first + static_cast<int>(i);
      EXPECT_EQ(TextOf(name, KeyModifier::kAlt), ExtendedKey(scan_code));
      const PcKey* key = FindPcKey(name);
      ASSERT_NE(key, nullptr);
      EXPECT_EQ(key->scan_code, scan_code);
      EXPECT_EQ(TextOf(name), Char(letters[i] - 'A' + 'a'));
      EXPECT_EQ(TextOf(name, KeyModifier::kShift), name);
      EXPECT_EQ(TextOf(name, KeyModifier::kCtrl), Char(letters[i] - 'A' + 1));
    }
  }
}

// F1-F10 run from 59 alone, 84 with Shift, 94 with Ctrl and 104 with Alt;
// F11 and F12 pair up from 133.
TEST(KeyTableTest, FunctionKeysRunInBlocksOfTen) {
  const std::pair<KeyModifier, int> f1[] = {{KeyModifier::kNone, 59},
                                            {KeyModifier::kShift, 84},
                                            {KeyModifier::kCtrl, 94},
                                            {KeyModifier::kAlt, 104}};
  for (const auto& [modifier, first] : f1) {
    for (int n = 1; n <= 10; ++n) {
      SCOPED_TRACE(n);
      EXPECT_EQ(TextOf("F" + std::to_string(n), modifier), ExtendedKey(first + n - 1));
    }
  }
  const int f11[] = {133, 135, 137, 139};
  for (std::size_t m = 0; m < kKeyModifiers.size(); ++m) {
    EXPECT_EQ(TextOf("F11", kKeyModifiers[m]), ExtendedKey(f11[m]));
    EXPECT_EQ(TextOf("F12", kKeyModifiers[m]), ExtendedKey(f11[m] + 1));
  }
}

// No two presses of the main block give one extended key, except Shift on
// the navigation keys, which leaves them as they are; so a decoder or a
// window can tell every key text back to its key.
TEST(KeyTableTest, EveryExtendedKeyTextBelongsToOnePressOfTheMainBlock) {
  std::map<std::string, std::vector<std::string>> presses;
  for (const PcKey& key : PcKeys()) {
    if (key.keypad) continue;
    for (KeyModifier modifier : kKeyModifiers) {
      const std::string text = key.Code(modifier).Text();
      const bool shifted_navigation = modifier == KeyModifier::kShift &&
                                      text == key.Code(KeyModifier::kNone).Text() &&
                                      key.scan_code >= 0x47;
      if (IsExtendedKey(text) && !shifted_navigation)
        presses[text].push_back(std::string(key.name) + "/" +
                                std::to_string(static_cast<int>(modifier)));
    }
  }
  for (const auto& [text, keys] : presses)
    EXPECT_EQ(keys.size(), 1u) << static_cast<int>(text[1]) << ": " << testing::PrintToString(keys);
  // Alt on the 51 typewriter keys other than Space; Ctrl+2, Shift+Tab,
  // Ctrl+Tab; F1-F12 four ways; the ten navigation keys alone, with Ctrl and
  // with Alt; Ctrl+Break.
  EXPECT_EQ(presses.size(), 51u + 3 + 48 + 30 + 1) << "extended keys of the main block";
}

TEST(KeyTableTest, KeyTextsGoBackToThePlainestPress) {
  struct Case {
    std::string text;
    std::string_view name;
    KeyModifier modifier;
  };
  const Case cases[] = {
      {"\r", "Enter", KeyModifier::kNone},      // not Ctrl+M
      {"\b", "Backspace", KeyModifier::kNone},  // not Ctrl+H
      {"\t", "Tab", KeyModifier::kNone},        // not Ctrl+I
      {"\x1b", "Esc", KeyModifier::kNone},      // not Ctrl+[
      {"+", "=", KeyModifier::kShift},          // the main block before the keypad
      {"*", "8", KeyModifier::kShift},          // the main block before the keypad
      {ExtendedKey(76), "Keypad 5", KeyModifier::kNone},
      {ExtendedKey(143), "Keypad 5", KeyModifier::kCtrl},
      {ExtendedKey(3), "2", KeyModifier::kCtrl},  // Ctrl+@, the NUL character
      {std::string(2, '\0'), "Break", KeyModifier::kCtrl},
      {Char(26), "Z", KeyModifier::kCtrl},
      {Char(28), "\\", KeyModifier::kCtrl},
      {ExtendedKey(165), "Tab", KeyModifier::kAlt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    const KeyPress press = FindKeyPress(c.text);
    ASSERT_TRUE(press);
    EXPECT_EQ(press.key->name, c.name);
    EXPECT_EQ(press.modifier, c.modifier);
  }
  EXPECT_FALSE(FindKeyPress("\x82"));  // é: no key of its own
  EXPECT_FALSE(FindKeyPress(ExtendedKey(200)));
  EXPECT_FALSE(FindKeyPress(""));
}

// The constants code names keys by stand for the keys of those names, and
// KeyText by constant gives what the key gives.
TEST(KeyTableTest, KeyConstantsNameTheirKeys) {
  struct Case {
    PcKeyId id;
    std::string_view name;
    std::string alone, with_ctrl;
  };
  const Case cases[] = {
      {PcKeyId::kEsc, "Esc", "\x1b", "\x1b"},
      {PcKeyId::kDigit0, "0", "0", ""},
      {PcKeyId::kDigit2, "2", "2", ExtendedKey(3)},
      {PcKeyId::kQuote, "'", "'", ""},
      {PcKeyId::kBackquote, "`", "`", ""},
      {PcKeyId::kBackslash, "\\", "\\", Char(28)},
      {PcKeyId::kSemicolon, ";", ";", ""},
      {PcKeyId::kQ, "Q", "q", Char(17)},
      {PcKeyId::kM, "M", "m", Char(13)},
      {PcKeyId::kSpace, "Space", " ", " "},
      {PcKeyId::kF10, "F10", ExtendedKey(68), ExtendedKey(103)},
      {PcKeyId::kBreak, "Break", "", std::string(2, '\0')},
      {PcKeyId::kLeft, "Left", ExtendedKey(75), ExtendedKey(115)},
      {PcKeyId::kF12, "F12", ExtendedKey(134), ExtendedKey(138)},
      {PcKeyId::kPad5, "Keypad 5", ExtendedKey(76), ExtendedKey(143)},
      {PcKeyId::kPadPoint, "Keypad .", ExtendedKey(83), ExtendedKey(147)},
      {PcKeyId::kPadEnter, "Keypad Enter", "\r", Char(10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PcKeyOf(c.id).name, c.name);
    EXPECT_EQ(KeyText(c.id), c.alone);
    EXPECT_EQ(KeyText(c.id, KeyModifier::kCtrl), c.with_ctrl);
  }
  EXPECT_EQ(PcKeys().size(), kPcKeyCount);
  for (std::size_t i = 0; i < kFunctionKeys.size(); ++i)
    EXPECT_EQ(PcKeyOf(kFunctionKeys[i]).name, "F" + std::to_string(i + 1));
}

TEST(KeyTableTest, ModifiersCombineAsOnThePc) {
  struct Case {
    std::string text;
    KeyModifier added;
    std::string result;
  };
  const Case cases[] = {
      {"a", KeyModifier::kAlt, ExtendedKey(30)},
      {"A", KeyModifier::kCtrl, Char(1)},  // Ctrl before Shift
      {"A", KeyModifier::kAlt, ExtendedKey(30)},
      {"!", KeyModifier::kAlt, ExtendedKey(120)},     // Alt before Shift
      {Char(1), KeyModifier::kAlt, ExtendedKey(30)},  // Alt before Ctrl
      {"a", KeyModifier::kShift, "A"},
      {"a", KeyModifier::kNone, "a"},
      {"1", KeyModifier::kCtrl, ""},  // Ctrl+1 gives nothing
      {ExtendedKey(scan::kUp), KeyModifier::kCtrl, ExtendedKey(141)},
      {ExtendedKey(scan::kUp), KeyModifier::kShift, ExtendedKey(scan::kUp)},
      {"\r", KeyModifier::kAlt, ExtendedKey(28)},
      {"\b", KeyModifier::kCtrl, Char(127)},
      {"\t", KeyModifier::kShift, ExtendedKey(15)},
      {"\x1b", KeyModifier::kAlt, ExtendedKey(1)},
      {" ", KeyModifier::kCtrl, " "},
      {"\x82", KeyModifier::kAlt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text) + " + " +
                 std::to_string(static_cast<int>(c.added)));
    EXPECT_EQ(WithModifier(c.text, c.added), c.result);
  }
}

}  // namespace
}  // namespace vk
