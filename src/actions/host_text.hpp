#pragma once

#include <string>
#include <string_view>

#include "console/cp437.hpp"

namespace vk {

// A code page 437 text (a typed answer, a command line) as the host's UTF-8:
// ASCII, control codes included, passes unchanged; codes 128-255 become the
// characters they show.
inline std::string Cp437ToHostText(std::string_view text) {
  std::string host;
  host.reserve(text.size());
  for (char ch : text) {
    const auto code = static_cast<unsigned char>(ch);
    if (code < 128) {
      host += ch;
    } else {
      AppendUtf8(host, Cp437ToUnicode(code));
    }
  }
  return host;
}

}  // namespace vk
