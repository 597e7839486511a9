#pragma once

// FIND's search: the rows of a text, as TextDecoder hands them on, that hold
// a string. A line of plain ASCII (no tab, no CR but one before its LF, no
// Ctrl-Z, no byte above 127) no longer than a row is its own decoded row, so
// while the string is plain too, such lines are not decoded: the string is
// looked for in the bytes themselves, and only the lines around a find, and
// those that are not plain, are handed on (through the decoder for the
// latter). The rows handed on, and what is said of them, are those the
// decoder gives.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "dos/text_decoder.hpp"

namespace vk::dos {

// Whether `row` holds `text` (ASCII letters in any case with `any_case`);
// an empty text is in no row.
bool RowHolds(std::string_view row, std::string_view text, bool any_case);

class RowSearch {
 public:
  // A row handed on, and whether it holds the string.
  using RowSink = std::function<void(std::string_view row, bool holds)>;

  // With `every_row` each row is handed on (FIND /V and /N need them all);
  // without it only those that hold the string are, and the others may not
  // be looked at at all.
  RowSearch(std::size_t row_width, const std::string& text, bool any_case, bool every_row,
            RowSink sink);

  // Feeds the next bytes of the text. False once Ctrl-Z has ended it.
  bool Feed(std::string_view bytes);
  // The text has ended: a last line without a line end is handed on.
  void Finish();

 private:
  // Hands on the complete lines of `lines` (it ends with a LF).
  void Lines(std::string_view lines);
  // One line of plain bytes, its line end taken off.
  void PlainLine(std::string_view line, bool holds);
  // Bytes for the decoder; false once Ctrl-Z has ended the text.
  bool Decode(std::string_view bytes);
  // Where `text` (upper case with `any_case`) is first found in `bytes`
  // from `from` on; npos when it is not.
  std::size_t FindText(std::string_view bytes, std::size_t from);

  std::size_t row_width_;
  std::string text_;  // upper case with any_case
  bool any_case_, every_row_;
  bool plain_text_;  // the string is plain: the fast way may be taken
  RowSink sink_;
  TextDecoder decoder_;
  std::string carried_;      // the start of a line the last bytes did not end
  bool in_decoder_ = false;  // the decoder holds the start of the current line
  bool ended_ = false;
  std::string upper_;  // the bytes in upper case, for any_case
};

}  // namespace vk::dos
