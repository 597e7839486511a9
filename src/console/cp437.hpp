#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vk {

// The Unicode character code page 437 shows for `code`, with the graphic forms
// of 1-31 and 127 (as they look when they stand in a cell). Code 0 is a blank.
char32_t Cp437ToUnicode(std::uint8_t code);
// The code page 437 code of a Unicode character, or nullopt-like -1 when none.
int UnicodeToCp437(char32_t ch);
void AppendUtf8(std::string& out, char32_t ch);
// A CP437 byte string shown as UTF-8.
std::string Cp437ToUtf8(std::string_view text);
// A UTF-8 text in code page 437; characters it lacks become '?'.
std::string Utf8ToCp437(std::string_view text);
// Decodes the UTF-8 sequence at the start of `bytes` (its first byte 0x80 or
// above) into `ch`: its length; 0 when `bytes` holds only the start of one;
// -1 when it is not UTF-8 (overlong forms, surrogates and values past
// U+10FFFF are not).
int DecodeUtf8Sequence(std::string_view bytes, char32_t& ch);
// How a text for the host is spelt: UTF-8, or ASCII for a locale whose
// character set is not UTF-8.
enum class TextForm { kUtf8, kAscii };
// The ASCII form of `code`: itself for 32-126; line pieces as -, | and +;
// shades and blocks as #; accented letters as their letter; the rest as the
// nearest ASCII look ('>' for the pointer 16, 'o' for the degree sign 248).
char Cp437ToAscii(std::uint8_t code);

// A code page 437 text (a typed answer, a command line) as the host's UTF-8:
// ASCII, control codes included, passes unchanged; codes 128-255 become the
// characters they show.
std::string Cp437ToHostText(std::string_view text);

}  // namespace vk
