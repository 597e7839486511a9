#include "console/line_editor.hpp"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "console/keys.hpp"

namespace vk {
namespace {

// Key texts from a script: characters stand for themselves, a name in angle
// brackets for its key.
std::vector<std::string> Keys(std::string_view script) {
  const struct {
    std::string_view name;
    std::string key;
  } named[] = {
      {"Left", ExtendedKey(scan::kLeft)},
      {"Right", ExtendedKey(scan::kRight)},
      {"Home", ExtendedKey(scan::kHome)},
      {"End", ExtendedKey(scan::kEnd)},
      {"Ins", ExtendedKey(scan::kIns)},
      {"Del", ExtendedKey(scan::kDel)},
      {"C-Left", ExtendedKey(scan::kCtrlLeft)},
      {"C-Right", ExtendedKey(scan::kCtrlRight)},
      {"C-End", ExtendedKey(scan::kCtrlEnd)},
      {"F1", ExtendedKey(scan::kF1)},
      {"Up", ExtendedKey(scan::kUp)},
      {"Down", ExtendedKey(scan::kDown)},
      {"BS", "\b"},
      {"Esc", "\x1b"},
      {"Enter", "\r"},
      {"Tab", "\t"},
      {"DEL", "\x7f"},
      {"NUL", std::string(1, '\0')},
  };
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] != '<') {
      keys.emplace_back(1, script[i]);
      continue;
    }
    const std::size_t close = script.find('>', i);
    const std::string_view name = script.substr(i + 1, close - i - 1);
    bool found = false;
    for (const auto& n : named) {
      if (n.name == name) {
        keys.push_back(n.key);
        found = true;
      }
    }
    EXPECT_TRUE(found) << "no key named " << name;
    i = close;
  }
  return keys;
}

// The text with a bar where the cursor stands.
std::string Shown(const LineEdit& edit) {
  std::string shown = edit.text;
  shown.insert(edit.cursor, 1, '|');
  return shown;
}

LineEdit Typed(std::string_view script, std::size_t max_length = 255,
               std::span<const std::string> history = {}) {
  LineEdit edit;
  edit.max_length = max_length;
  edit.history = history;
  for (const std::string& key : Keys(script)) EditKey(edit, key);
  return edit;
}

TEST(LineEditorTest, KeysChangeTheLineAndMoveTheCursor) {
  const struct {
    const char* keys;
    const char* shown;
  } cases[] = {
      {"abc", "abc|"},
      {"abc<Left>X", "abX|c"},
      {"abc<Left><Left><Left><Left>", "|abc"},
      {"abc<Right>", "abc|"},
      {"abc<Home>x", "x|abc"},
      {"abc<Home><End>d", "abcd|"},
      {"abc<Home><Ins>x", "x|bc"},
      {"abc<Home><Ins>xyzw", "xyzw|"},  // overwriting past the end goes on adding
      {"abc<Home><Ins><Ins>x", "x|abc"},
      {"ab<BS>c", "ac|"},
      {"<BS>a", "a|"},
      {"abc<Home><BS>", "|abc"},
      {"abc<Home><Del>", "|bc"},
      {"abc<Del>", "abc|"},
      {"abc<Left><Left><C-End>", "a|"},
      {"one two<C-Left>X", "one X|two"},
      {"one  two<C-Left><C-Left>", "|one  two"},
      {"one  two  <C-Left>", "one  |two  "},
      {"one two<Home><C-Right>X", "one X|two"},
      {"one  two  <Home><C-Right><C-Right>", "one  two  |"},
      {"  a  ", "  a  |"},
      {"abc<Esc>", "|"},
      {"abc<Esc>d", "d|"},
      // Keys the editor has no use for change nothing.
      {"a<Tab><DEL><NUL><F1><Up>b", "ab|"},
      {"ab<Enter>", "ab|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(Shown(Typed(c.keys)), c.shown);
  }
}

TEST(LineEditorTest, EnterEndsTheLineAsItStands) {
  EXPECT_FALSE(Typed("abc").entered);
  const LineEdit edit = Typed("ab<Left><Enter>");
  EXPECT_TRUE(edit.entered);
  EXPECT_EQ(edit.text, "ab");
}

TEST(LineEditorTest, NothingGoesInPastTheLongestLine) {
  const struct {
    const char* keys;
    const char* shown;
  } cases[] = {
      {"abcd", "abc|"},
      {"abc<Home>x", "|abc"},
      {"abc<Home><Ins>x", "x|bc"},  // overwriting keeps the length
      {"abc<BS>de", "abd|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(Shown(Typed(c.keys, 3)), c.shown);
  }
}

TEST(LineEditorTest, UpAndDownRecallTheHistory) {
  const std::vector<std::string> history = {"dir", "copy a b", "cls"};
  const struct {
    const char* keys;
    std::size_t max_length;
    const char* shown;
  } cases[] = {
      {"<Up>", 255, "cls|"},
      {"<Up><Up>", 255, "copy a b|"},
      {"<Up><Up><Up><Up><Up>", 255, "dir|"},  // the oldest line stays
      {"<Up><Up><Up><Down>", 255, "copy a b|"},
      {"<Up><Down>", 255, "|"},
      {"xy<Up><Down>", 255, "|"},  // the line being typed is not kept
      {"<Down>", 255, "|"},
      {"xy<Down>", 255, "xy|"},
      {"<Up><Up><Left>X", 255, "copy a X|b"},
      {"<Up><Up>", 4, "copy|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(Shown(Typed(c.keys, c.max_length, history)), c.shown);
  }
}

// What a key changed: the cells from `from` on, and `erased` cells blanked
// after the new end. Moves change no cell.
TEST(LineEditorTest, EachKeyNamesTheCellsItChanged) {
  const struct {
    const char* before;
    const char* key;
    std::optional<LineDamage> damage;
  } cases[] = {
      {"abc", "d", LineDamage{3, 0}},
      {"abc<Left><Left>", "X", LineDamage{1, 0}},
      {"abc<Home><Ins>", "X", LineDamage{0, 0}},
      {"abc", "<BS>", LineDamage{2, 1}},
      {"abc<Home>", "<Del>", LineDamage{0, 1}},
      {"abc<Left><Left>", "<C-End>", LineDamage{1, 2}},
      {"abc", "<Esc>", LineDamage{0, 3}},
      {"abc", "<Left>", std::nullopt},
      {"abc", "<Ins>", std::nullopt},
      {"abc", "<Del>", std::nullopt},
      {"abc<Home>", "<BS>", std::nullopt},
      {"abcdefghij", "k", std::nullopt},     // the line is full
      {"abcdef", "<Up>", LineDamage{0, 3}},  // "cls" over six cells
      {"", "<Up>", LineDamage{0, 0}},
      {"<Up>", "<Down>", LineDamage{0, 3}},
      {"<Up><Up><Up>", "<Up>", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " then " + c.key);
    const std::vector<std::string> history = {"dir", "cls"};
    LineEdit edit = Typed(c.before, 10, history);
    const std::vector<std::string> keys = Keys(c.key);
    ASSERT_EQ(keys.size(), 1u);
    const std::optional<LineDamage> damage = EditKey(edit, keys.front());
    ASSERT_EQ(damage.has_value(), c.damage.has_value());
    if (damage) {
      EXPECT_EQ(damage->from, c.damage->from);
      EXPECT_EQ(damage->erased, c.damage->erased);
    }
  }
}

}  // namespace
}  // namespace vk
