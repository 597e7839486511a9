#include "console/line_editor.hpp"

#include <algorithm>
#include <span>

#include "console/keys.hpp"

namespace vk {

namespace {

using Edit = std::optional<LineDamage> (*)(LineEdit& edit);

bool BlankAt(const LineEdit& edit, std::size_t i) {
  return edit.text[i] == ' ';
}

std::optional<LineDamage> Left(LineEdit& edit) {
  if (edit.cursor > 0) --edit.cursor;
  return std::nullopt;
}

std::optional<LineDamage> Right(LineEdit& edit) {
  if (edit.cursor < edit.text.size()) ++edit.cursor;
  return std::nullopt;
}

std::optional<LineDamage> Home(LineEdit& edit) {
  edit.cursor = 0;
  return std::nullopt;
}

std::optional<LineDamage> End(LineEdit& edit) {
  edit.cursor = edit.text.size();
  return std::nullopt;
}

std::optional<LineDamage> ToggleInsert(LineEdit& edit) {
  edit.insert = !edit.insert;
  return std::nullopt;
}

// To the start of this word, or of the one before when at a word's start.
std::optional<LineDamage> WordLeft(LineEdit& edit) {
  while (edit.cursor > 0 && BlankAt(edit, edit.cursor - 1)) --edit.cursor;
  while (edit.cursor > 0 && !BlankAt(edit, edit.cursor - 1)) --edit.cursor;
  return std::nullopt;
}

// To the start of the next word.
std::optional<LineDamage> WordRight(LineEdit& edit) {
  while (edit.cursor < edit.text.size() && !BlankAt(edit, edit.cursor)) ++edit.cursor;
  while (edit.cursor < edit.text.size() && BlankAt(edit, edit.cursor)) ++edit.cursor;
  return std::nullopt;
}

std::optional<LineDamage> DeleteUnder(LineEdit& edit) {
  if (edit.cursor >= edit.text.size()) return std::nullopt;
  edit.text.erase(edit.cursor, 1);
  return LineDamage{edit.cursor, 1};
}

std::optional<LineDamage> EraseToEnd(LineEdit& edit) {
  const std::size_t erased = edit.text.size() - edit.cursor;
  edit.text.resize(edit.cursor);
  return LineDamage{edit.cursor, erased};
}

// Shows the history line `back` lines back (0: an empty line) in place of
// the text.
std::optional<LineDamage> Recall(LineEdit& edit, std::size_t back) {
  edit.back = back;
  const std::size_t erased = edit.text.size();
  edit.text = back == 0 ? std::string()
                        : edit.history[edit.history.size() - back].substr(0, edit.max_length);
  edit.cursor = edit.text.size();
  return LineDamage{0, erased > edit.text.size() ? erased - edit.text.size() : 0};
}

std::optional<LineDamage> Older(LineEdit& edit) {
  if (edit.back >= edit.history.size()) return std::nullopt;
  return Recall(edit, edit.back + 1);
}

std::optional<LineDamage> Newer(LineEdit& edit) {
  if (edit.back == 0) return std::nullopt;
  return Recall(edit, edit.back - 1);
}

std::optional<LineDamage> DeleteBefore(LineEdit& edit) {
  if (edit.cursor == 0) return std::nullopt;
  edit.text.erase(--edit.cursor, 1);
  return LineDamage{edit.cursor, 1};
}

std::optional<LineDamage> Wipe(LineEdit& edit) {
  const std::size_t erased = edit.text.size();
  edit.text.clear();
  edit.cursor = 0;
  return LineDamage{0, erased};
}

std::optional<LineDamage> Type(LineEdit& edit, char c);

// F1: the template's character under the cursor.
std::optional<LineDamage> CopyOne(LineEdit& edit) {
  if (edit.cursor >= edit.template_text.size()) return std::nullopt;
  return Type(edit, edit.template_text[edit.cursor]);
}

// F3: the rest of the template, from the cursor's place in it.
std::optional<LineDamage> CopyRest(LineEdit& edit) {
  std::optional<LineDamage> damage;
  while (edit.cursor < edit.template_text.size()) {
    const std::optional<LineDamage> typed = Type(edit, edit.template_text[edit.cursor]);
    if (!typed) break;
    if (!damage) damage = typed;
  }
  return damage;
}

// F8: the next older line of the history beginning with what stands before
// the cursor; the cursor stays where it was.
std::optional<LineDamage> SearchOlder(LineEdit& edit) {
  if (!edit.doskey) return std::nullopt;
  const std::string prefix = edit.text.substr(0, edit.cursor);
  for (std::size_t back = edit.back + 1; back <= edit.history.size(); ++back) {
    const std::string& line = edit.history[edit.history.size() - back];
    if (!line.starts_with(prefix) || line == edit.text) continue;
    const std::size_t cursor = edit.cursor;
    const std::optional<LineDamage> damage = Recall(edit, back);
    edit.cursor = std::min(cursor, edit.text.size());
    return damage;
  }
  return std::nullopt;
}

std::optional<LineDamage> Separator(LineEdit& edit) {
  if (!edit.doskey) return std::nullopt;
  return Type(edit, kCtrlT);
}

std::optional<LineDamage> Enter(LineEdit& edit) {
  edit.entered = true;
  return std::nullopt;
}

std::optional<LineDamage> Type(LineEdit& edit, char c) {
  if (edit.insert || edit.cursor == edit.text.size()) {
    if (edit.text.size() >= edit.max_length) return std::nullopt;
    edit.text.insert(edit.cursor, 1, c);
  } else {
    edit.text[edit.cursor] = c;
  }
  return LineDamage{edit.cursor++, 0};
}

struct KeyEdit {
  int code;  // the scan code of an extended key, or the character
  Edit edit;
};
constexpr KeyEdit kExtendedEdits[] = {
    {scan::kLeft, Left},           {scan::kRight, Right},
    {scan::kHome, Home},           {scan::kEnd, End},
    {scan::kIns, ToggleInsert},    {scan::kCtrlLeft, WordLeft},
    {scan::kCtrlRight, WordRight}, {scan::kDel, DeleteUnder},
    {scan::kCtrlEnd, EraseToEnd},  {scan::kUp, Older},
    {scan::kDown, Newer},          {scan::kF1, CopyOne},
    {scan::kF3, CopyRest},         {scan::kF8, SearchOlder},
};
constexpr KeyEdit kControlEdits[] = {
    {kEnter, Enter},
    {kBackspace, DeleteBefore},
    {kEsc, Wipe},
    {kCtrlT, Separator},
};

std::optional<LineDamage> Apply(std::span<const KeyEdit> edits, int code, LineEdit& edit) {
  for (const KeyEdit& e : edits) {
    if (e.code == code) return e.edit(edit);
  }
  return std::nullopt;
}

}  // namespace

std::optional<LineDamage> EditKey(LineEdit& edit, const std::string& key) {
  if (IsExtendedKey(key)) return Apply(kExtendedEdits, static_cast<unsigned char>(key[1]), edit);
  if (key.empty()) return std::nullopt;
  const auto code = static_cast<unsigned char>(key[0]);
  if (code >= 32 && code != 127) return Type(edit, key[0]);
  return Apply(kControlEdits, code, edit);
}

}  // namespace vk
