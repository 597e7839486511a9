#pragma once

// The console's line editor as a state and the change one key makes to it,
// apart from the screen: the Console draws what changed.

#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace vk {

struct LineEdit {
  std::string text;
  std::size_t cursor = 0;  // index into text, 0 to its size
  bool insert = true;      // false: overwrite
  bool entered = false;    // Enter was pressed; the line is done
  std::size_t max_length = 255;
  // Lines Up and Down recall, oldest first, and how far back the one shown
  // is (0: the line being typed, which recalling forgets).
  std::span<const std::string> history;
  std::size_t back = 0;
  // The DOS template, the line entered before: F1 takes its character at
  // the cursor, F3 the rest of it from there.
  std::string_view template_text;
  bool doskey = false;  // F8 searches the history; Ctrl-T puts in a command separator
};

// The cells a key changed: those from index `from` on show the text anew,
// and `erased` cells after its new end are blanked.
struct LineDamage {
  std::size_t from = 0;
  std::size_t erased = 0;
};

// Applies one key text (a character, or NUL and a scan code): printable
// characters go in at the cursor (overwrite them in overwrite mode, nothing
// past max_length); Backspace and Del delete before and under the cursor;
// Left, Right, Home, End, Ctrl+Left and Ctrl+Right move; Ins toggles insert;
// Ctrl+End erases to the end; Esc wipes the line, as the DOS line editors
// do; Up and Down recall the previous and the next line of the history (cut
// to max_length, the cursor at its end; below the newest an empty line);
// F1 and F3 copy from the template; with DOSKEY, F8 recalls the next older
// line that begins with the text before the cursor (the cursor staying
// there) and Ctrl-T types the command separator; Enter ends it. Any other
// key changes nothing. Returns the cells it
// changed, or nothing when no cell did.
std::optional<LineDamage> EditKey(LineEdit& edit, const std::string& key);

}  // namespace vk
