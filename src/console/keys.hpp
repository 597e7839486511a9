#pragma once

#include <string>

namespace vk {

// PC scan codes of the extended keys the program tests.
namespace scan {
inline constexpr int kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79;
inline constexpr int kDown = 80, kPgDn = 81, kIns = 82, kDel = 83;
inline constexpr int kF1 = 59, kF10 = 68, kF11 = 133, kF12 = 134;
inline constexpr int kF3 = 61, kF5 = 63, kF7 = 65, kF8 = 66, kF9 = 67;
inline constexpr int kCtrlLeft = 115, kCtrlRight = 116, kCtrlEnd = 117;
}  // namespace scan
// Every other key text of the PC keyboard stands in console/key_table.hpp.

inline constexpr char kEnter = 13, kEsc = 27, kBackspace = 8, kTab = 9;
inline constexpr char kCtrlT = 20;  // DOSKEY's command separator, shown as ¶

// The key text of an extended key: NUL followed by its scan code.
inline std::string ExtendedKey(int scan_code) {
  return std::string{'\0', static_cast<char>(scan_code)};
}
inline bool IsExtendedKey(const std::string& key) {
  return key.size() == 2 && key[0] == '\0';
}

}  // namespace vk
