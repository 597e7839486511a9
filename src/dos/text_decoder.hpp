#pragma once

// Turns a file's bytes into the code page 437 lines TYPE and MORE show. A
// line that is UTF-8 throughout shows the characters it holds ('?' where
// code page 437 has none); any other line is taken as code page 437 byte for
// byte, as DOS text is. LF ends a line and CRs are dropped, tabs go to the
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
  // Decodes the bytes gathered so far onto the line and hands on its full
  // rows; at a line end the rest too.
  void Decode(bool line_end);

  std::size_t row_width_;
  LineSink sink_;
  std::string raw_;   // bytes of the line not yet decoded
  std::string line_;  // decoded characters not yet handed on
  bool ended_ = false;
  bool rows_handed_ = false;  // rows of this line were handed on already
};

// Decodes the UTF-8 sequence at the start of `bytes` (its first byte 0x80 or
// above): its length, with `code` the code page 437 code of its character
// ('?' when it has none); 0 when `bytes` holds only the start of one; -1 when
// it is not UTF-8.
int DecodeSequence(std::string_view bytes, unsigned char& code);

// One line's code page 437 form, as TYPE decides: its characters when it is
// UTF-8 throughout, else its bytes.
std::string LineText(std::string_view raw);

}  // namespace vk::dos
