#pragma once

// The layer's small text helpers: DOS compares names and words with the
// ASCII letters in either case, and blanks are spaces and tabs.

#include <cstddef>
#include <string>
#include <string_view>

namespace vk::dos {

bool IsBlank(char c);
// Upper case of the ASCII letters (the console kit's draw::UpperAscii, which
// the layer uses for one letter); other bytes unchanged.
std::string Upper(std::string_view text);
bool SameText(std::string_view a, std::string_view b);  // ASCII letters in any case
// Whether `text` begins with `start`, ASCII letters in any case.
bool StartsWithText(std::string_view text, std::string_view start);
std::string_view TrimBlanks(std::string_view text);
// -1, 0 or 1 as `a` sorts before, with or after `b`: a byte at a time, the
// ASCII letters in upper case, a shorter text before a longer one it begins.
int CompareText(std::string_view a, std::string_view b);
// How many bytes from the start `a` and `b` have the same, counted in whole
// steps of eight: a comparison of names with a long common start passes it
// at once.
std::size_t SameStart(std::string_view a, std::string_view b);

}  // namespace vk::dos
