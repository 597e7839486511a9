#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vk {

// The 8x16 glyph of a code page 437 code, as the VGA's text modes draw it:
// 16 rows top to bottom, bit 7 the leftmost pixel.
const std::array<std::uint8_t, 16>& Glyph8x16(std::uint8_t code);

}  // namespace vk
