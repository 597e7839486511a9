#pragma once

// Turns a file's bytes into the code page 437 lines TYPE and MORE show:
// UTF-8 sequences become the characters they hold ('?' where code page 437
// has none), bytes that are not UTF-8 are shown as the code page 437
// characters they are, LF ends a line and CRs are dropped, tabs go to the
// next multiple of 8, and Ctrl-Z ends the text as it ends DOS's TYPE.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace vk::dos {

using LineSink = std::function<void(std::string_view line)>;

class TextDecoder {
 public:
  // A line longer than `row_width` is handed on in rows of that width, so
  // memory stays bounded on a file without line ends.
  TextDecoder(std::size_t row_width, LineSink sink)
      : row_width_(row_width), sink_(std::move(sink)) {}

  // Feeds the next bytes of the text. False once Ctrl-Z has ended it.
  bool Feed(std::string_view bytes);
  // The text has ended: a last line without a line end is handed on.
  void Finish();

 private:
  void Append(char code);
  void EndLine();

  std::size_t row_width_;
  LineSink sink_;
  std::string line_;
  std::string pending_;  // the start of a UTF-8 sequence cut by a chunk's end
  bool ended_ = false;
  bool row_handed_ = false;  // a full row was just handed on; its LF adds no line
};

// Decodes the UTF-8 sequence at the start of `bytes` (its first byte 0x80 or
// above): its length, with `code` the code page 437 code of its character
// ('?' when it has none); 0 when `bytes` holds only the start of one; -1 when
// it is not UTF-8.
int DecodeSequence(std::string_view bytes, unsigned char& code);

}  // namespace vk::dos
