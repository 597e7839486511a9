#include "dos/text.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "console/draw.hpp"

namespace vk::dos {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string Upper(std::string_view text) {
  std::string out(text);
  // In blocks of a fixed size, which the compiler does with vector
  // instructions: FIND /I upper-cases every byte it reads.
  constexpr std::size_t kBlock = 32;
  char* bytes = out.data();
  const std::size_t size = out.size();
  std::size_t i = 0;
  for (; i + kBlock <= size; i += kBlock) {
    for (std::size_t j = 0; j < kBlock; ++j) bytes[i + j] = draw::UpperAscii(bytes[i + j]);
  }
  for (; i < size; ++i) bytes[i] = draw::UpperAscii(bytes[i]);
  return out;
}

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && StartsWithText(a, b);
}

bool StartsWithText(std::string_view text, std::string_view start) {
  if (text.size() < start.size()) return false;
  for (std::size_t i = 0; i < start.size(); ++i) {
    if (draw::UpperAscii(text[i]) != draw::UpperAscii(start[i])) return false;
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
    const auto x = static_cast<unsigned char>(draw::UpperAscii(a[i]));
    const auto y = static_cast<unsigned char>(draw::UpperAscii(b[i]));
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
