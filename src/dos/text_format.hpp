#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vk::dos {

// 1234567 as "1,234,567".
std::string Thousands(std::uint64_t number);
// A volume serial number as DOS shows it: 0x1A2B3C4D as "1A2B-3C4D".
std::string SerialText(std::uint32_t serial);
// `text` after blanks up to `width` characters; a longer text stays whole.
std::string RightAligned(std::string_view text, std::size_t width);
// `text` followed by blanks up to `width` characters.
std::string LeftAligned(std::string_view text, std::size_t width);

}  // namespace vk::dos
