#pragma once

// Small pieces the utility screens share: code page 437 drawing characters,
// repeated runs, and the non-spinning key wait.

#include <string>
#include <string_view>

#include "console/console.hpp"
#include "console/keys.hpp"

namespace vk::tools {

namespace cp {
inline constexpr char kFullBlock = '\xDB';
inline constexpr char kShade = '\xB1';
inline constexpr char kDoubleVertical = '\xBA';
inline constexpr char kDoubleHorizontal = '\xCD';
inline constexpr char kDoubleTopLeft = '\xC9';
inline constexpr char kDoubleTopRight = '\xBB';
inline constexpr char kDoubleBottomLeft = '\xC8';
inline constexpr char kDoubleBottomRight = '\xBC';
inline constexpr char kDoubleTeeDown = '\xCB';
inline constexpr char kDoubleTeeUp = '\xCA';
inline constexpr char kDoubleTeeRight = '\xCC';
inline constexpr char kDoubleTeeLeft = '\xB9';
inline constexpr char kSingleVertical = '\xB3';
inline constexpr char kSingleHorizontal = '\xC4';
inline constexpr char kSingleTopLeft = '\xDA';
inline constexpr char kSingleTopRight = '\xBF';
inline constexpr char kSingleBottomLeft = '\xC0';
inline constexpr char kSingleBottomRight = '\xD9';
}  // namespace cp

inline std::string Run(char ch, int count) {
  return std::string(static_cast<std::size_t>(count), ch);
}

// `text` followed by blanks up to `width` characters.
inline std::string PadTo(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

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
  if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') key[0] = static_cast<char>(key[0] - 32);
  return key;
}

inline bool IsKey(const std::string& key, int scan_code) {
  return key == ExtendedKey(scan_code);
}

}  // namespace vk::tools
