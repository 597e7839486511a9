#pragma once

// Small pieces the utility screens share: the non-spinning key wait and key
// comparisons. Drawing pieces come from console/draw.hpp.

#include <string>
#include <string_view>

#include "console/console.hpp"
#include "console/draw.hpp"
#include "console/keys.hpp"

namespace vk::tools {

// The key code screen pads its value with the kit's helper.
using draw::PadTo;

// Sleeps until a key arrives and takes all of it (an extended key whole).
inline std::string NextKey(Console& console) {
  for (;;) {
    console.WaitForKey(kForever);
    std::string key = console.PollKey();
    if (!key.empty()) return key;
  }
}

// An ordinary key upper-cased; extended keys stay as they are.
inline std::string UpperKey(std::string key) {
  if (key.size() == 1) key[0] = draw::UpperAscii(key[0]);
  return key;
}

inline bool IsKey(const std::string& key, int scan_code) {
  return key == ExtendedKey(scan_code);
}

}  // namespace vk::tools
