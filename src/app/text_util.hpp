#pragma once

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

}  // namespace vk
