#include <gtest/gtest.h>

#include <string>

#include "console/keys.hpp"
#include "tools/tool_fixture.hpp"
#include "tools/tools.hpp"

namespace vk::test {
namespace {

TEST(KeyCode, FirstPageListsCodes33To253WithoutSplittingAnEntry) {
  ToolFixture f;
  f.script.Extended(scan::kUp).Esc();
  KeyCodeScreen(f.console);
  const Screen& s = f.BeforeKey(0);
  EXPECT_EQ(RowText(s, 1, 20, 62), "The extended ASCII keyboard charator codes:");
  EXPECT_EQ(RowText(s, 2),
            " 33 =!  34 =\"  35 =#  36 =$  37 =%  38 =&  39 ='  40 =(  41 =)  42 =*  43 =+ " +
                std::string(3, ' '));
  const struct {
    int row;
    const char* starts;
  } rows[] = {{3, " 44 =, "},  {7, " 88 =X "},   {8, " 99 =c  100 =d "},
              {9, " 109 =m "}, {22, " 239 =∩ "}, {23, " 249 =∙ "}};
  for (const auto& r : rows) {
    EXPECT_TRUE(RowText(s, r.row).starts_with(r.starts)) << r.row << ": " << RowText(s, r.row);
  }
  EXPECT_TRUE(RowText(s, 22).ends_with(" 248 =° "));
  EXPECT_EQ(RowText(s, 23, 33, 39), " 253 =²");
  EXPECT_EQ(RowText(s, 23, 40, 80), "    Hit any key for keyboard input       ");
  EXPECT_EQ(ForegroundAt(s, 2, 2), 7);
  EXPECT_EQ(BackgroundAt(s, 2, 2), 1);
}

TEST(KeyCode, TheExtendedKeyThatTurnsThePageIsTakenWhole) {
  ToolFixture f;
  f.script.Extended(scan::kF11).Esc();
  KeyCodeScreen(f.console);
  EXPECT_EQ(RowText(f.Now(), 10, 52, 55), " ESC");  // the page's first key was Esc, not F11's scan
}

std::string Padded(const std::string& text, std::size_t width) {
  return text + std::string(width - text.size(), ' ');
}

struct KeyCase {
  std::string key;
  const char* shown;  // row 5 from column 72
  const char* name;   // row 10 from column 52
  const char* value;  // row 15 from column 50
};

TEST(KeyCode, SecondPageNamesEachKeyAndShowsItsValue) {
  const KeyCase cases[] = {
      {"A", "A", "", " 65 "},
      {ExtendedKey(scan::kUp), " H", " UP", " 0 "},
      {ExtendedKey(scan::kPgDn), " Q", " PAGE DOWN", " 0 "},
      {ExtendedKey(scan::kF1 + 4), " ?", "F-5", " 0 "},
      {ExtendedKey(scan::kF11), " à", "F-11", " 0 "},
      {ExtendedKey(scan::kF12), " å", "F-12", " 0 "},
      {"\r", " ", "ENTER", " 13 "},
      {" ", " ", "SPACE BAR", " 32 "},
      {"\x1b", "←", " ESC", " 27 "},
  };
  for (const KeyCase& c : cases) {
    ToolFixture f;
    f.script.Type("x").Press(c.key);
    if (c.key != "\x1b") f.script.Esc();
    KeyCodeScreen(f.console);
    const Screen& s = c.key == "\x1b" ? f.Now() : f.BeforeKey(2);
    EXPECT_EQ(RowText(s, 5, 8, 71),
              "THIS IS THE ASCII CHARATOR, UNLESS LISTED BELOW UNDER NON-ASCII:");
    if (c.key != "\r") {
      EXPECT_TRUE(RowText(s, 5, 72, 80).starts_with(c.shown)) << c.name;
    }
    EXPECT_EQ(RowText(s, 10, 25, 63), "THIS IS THE NON ASCII KEY: " + Padded(c.name, 12));
    EXPECT_EQ(RowText(s, 15, 25, 54), "THIS IS THE ASCII VALUE: " + Padded(c.value, 5));
  }
}

// Ctrl and Alt combinations deliver console control codes (Ctrl+L the clear
// screen code, Alt+A the scan code 30, a cursor move); showing one leaves the
// page whole.
TEST(KeyCode, AControlCodeKeyLeavesThePageWhole) {
  const struct {
    std::string key;
    const char* value;
  } cases[] = {
      {"\x0c", " 12 "}, {"\x0b", " 11 "},         {"\x1c", " 28 "},         {"\x1f", " 31 "},
      {"\x07", " 7 "},  {ExtendedKey(30), " 0 "}, {ExtendedKey(31), " 0 "},
  };
  for (const auto& c : cases) {
    ToolFixture f;
    f.script.Type("x").Press(c.key).Esc();
    KeyCodeScreen(f.console);
    const Screen& s = f.BeforeKey(2);
    EXPECT_EQ(RowText(s, 1),
              "  KEYBOARD   IDENTIFICATION   CODES   AND   ROUTINE   TRAPPING   VERSION   1.0  ")
        << c.value;
    EXPECT_EQ(RowText(s, 5, 1, 71),
              "       THIS IS THE ASCII CHARATOR, UNLESS LISTED BELOW UNDER NON-ASCII:")
        << c.value;
    EXPECT_EQ(RowText(s, 15, 25, 54), "THIS IS THE ASCII VALUE: " + Padded(c.value, 5));
    for (int row : {2, 3, 4, 6}) EXPECT_EQ(RowText(s, row), std::string(80, ' ')) << c.value;
  }
}

// Every name of the inspector's table, by its key text, and none for the
// same keys pressed with Shift, Ctrl or Alt.
TEST(KeyCode, EachNamedKeyIsNamedAndItsCombinationsAreNot) {
  const std::pair<std::string, const char*> named[] = {
      {"\x1b", " ESC"},
      {ExtendedKey(72), " UP"},
      {ExtendedKey(77), " RIGHT"},
      {ExtendedKey(80), " DOWN"},
      {ExtendedKey(75), " LEFT"},
      {ExtendedKey(73), " PAGE UP"},
      {ExtendedKey(81), " PAGE DOWN"},
      {ExtendedKey(71), " HOME"},
      {ExtendedKey(79), " END"},
      {ExtendedKey(82), " INSERT"},
      {ExtendedKey(83), " DELETE"},
      {ExtendedKey(59), "F-1"},
      {ExtendedKey(63), "F-5"},
      {ExtendedKey(67), "F-9"},
      {ExtendedKey(68), "F-10"},
      {ExtendedKey(133), "F-11"},
      {ExtendedKey(134), "F-12"},
      {"\t", "TAB"},
      {"\r", "ENTER"},
      {" ", "SPACE BAR"},
      {"\b", "BACKSPACE"},
      // Shift+Tab, Ctrl+Up, Alt+Up, Shift+F1, Alt+Enter, Ctrl+Backspace, Ctrl+Z, Ctrl+\.
      {ExtendedKey(15), ""},
      {ExtendedKey(141), ""},
      {ExtendedKey(152), ""},
      {ExtendedKey(84), ""},
      {ExtendedKey(28), ""},
      {"\x7f", ""},
      {"\x1a", ""},
      {"\x1c", ""},
  };
  for (const auto& [key, name] : named) {
    SCOPED_TRACE(testing::PrintToString(key));
    ToolFixture f;
    f.script.Type("x").Press(key);
    if (key != "\x1b") f.script.Esc();
    KeyCodeScreen(f.console);
    const Screen& s = key == "\x1b" ? f.Now() : f.BeforeKey(2);
    EXPECT_EQ(RowText(s, 10, 52, 63), Padded(name, 12));
  }
}

TEST(KeyCode, AShortValueAndNameWipeTheLongerOnesBefore) {
  ToolFixture f;
  f.script.Type("x").Extended(scan::kPgDn).Type("z").Extended(scan::kUp).Esc();
  KeyCodeScreen(f.console);
  const Screen& s = f.BeforeKey(4);
  EXPECT_EQ(RowText(s, 15, 25, 60), "THIS IS THE ASCII VALUE:  0" + std::string(9, ' '));
  EXPECT_EQ(RowText(s, 10, 52, 64), " UP" + std::string(10, ' '));
  EXPECT_EQ(RowText(s, 5, 72, 80), " H" + std::string(7, ' '));
}

TEST(KeyCode, RemarkBlockStandsOnRows18To22) {
  ToolFixture f;
  f.script.Type("x").Esc();
  KeyCodeScreen(f.console);
  const Screen& s = f.Now();
  EXPECT_EQ(RowText(s, 1),
            "  KEYBOARD   IDENTIFICATION   CODES   AND   ROUTINE   TRAPPING   VERSION   1.0  ");
  EXPECT_EQ(RowText(s, 18, 1, 5), "    " + RowText(s, 18, 5, 5));
  EXPECT_NE(RowText(s, 18, 5, 5), " ");
  for (int row : {19, 20, 22}) EXPECT_NE(RowText(s, row, 1, 1), " ") << row;
  EXPECT_EQ(RowText(s, 21),
            "THIS PROGRAM WILL RESPOND TO ANY KEY OR COMBINATION USING <CTRL> AND <ALT> KEYS ");
  EXPECT_EQ(RowText(s, 23), std::string(80, ' '));
}

}  // namespace
}  // namespace vk::test
