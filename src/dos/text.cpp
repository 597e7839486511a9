#include "dos/text.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vk::dos {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

char UpperLetter(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperLetter(c);
  return out;
}

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && StartsWithText(a, b);
}

bool StartsWithText(std::string_view text, std::string_view start) {
  if (text.size() < start.size()) return false;
  for (std::size_t i = 0; i < start.size(); ++i) {
    if (UpperLetter(text[i]) != UpperLetter(start[i])) return false;
  }
  return true;
}

std::size_t SameStart(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  std::size_t i = 0;
  constexpr std::size_t kWord = sizeof(std::uint64_t);
  for (; i + kWord <= common; i += kWord) {
    std::uint64_t x = 0, y = 0;
    std::memcpy(&x, a.data() + i, kWord);
    std::memcpy(&y, b.data() + i, kWord);
    if (x != y) break;
  }
  return i;
}

int CompareText(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  // Equal bytes are equal in any case: the long starts texts share (the
  // paths of a listing) are passed over eight bytes at a time.
  for (std::size_t i = SameStart(a, b); i < common; ++i) {
    if (a[i] == b[i]) continue;
    const auto x = static_cast<unsigned char>(UpperLetter(a[i]));
    const auto y = static_cast<unsigned char>(UpperLetter(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace vk::dos
