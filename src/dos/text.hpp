#pragma once

// The layer's small text helpers: DOS compares names and words with the
// ASCII letters in either case, and blanks are spaces and tabs.

#include <string>
#include <string_view>

namespace vk::dos {

bool IsBlank(char c);
// The ASCII letter in upper case; other bytes unchanged.
char UpperLetter(char c);
// Upper case of the ASCII letters; other bytes unchanged.
std::string Upper(std::string_view text);
bool SameText(std::string_view a, std::string_view b);  // ASCII letters in any case
// Whether `text` begins with `start`, ASCII letters in any case.
bool StartsWithText(std::string_view text, std::string_view start);
std::string_view TrimBlanks(std::string_view text);
// -1, 0 or 1 as `a` sorts before, with or after `b`: a byte at a time, the
// ASCII letters in upper case, a shorter text before a longer one it begins.
int CompareText(std::string_view a, std::string_view b);

}  // namespace vk::dos
