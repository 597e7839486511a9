#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vk {

// The pieces joined in order. (Joining with operator+ on a literal trips a
// false -Wrestrict in GCC 12 release builds.)
inline std::string Concat(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (std::string_view piece : pieces) text.append(piece);
  return text;
}

// `glyph` (one or more bytes) `count` times; nothing for a count below 1.
inline std::string Repeat(std::string_view glyph, int count) {
  std::string text;
  for (int k = 0; k < count; ++k) text.append(glyph);
  return text;
}

inline std::string Blanks(int count) {
  return std::string(static_cast<std::size_t>(std::max(count, 0)), ' ');
}

}  // namespace vk
