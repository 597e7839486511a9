#pragma once

#include <array>
#include <cstdint>

namespace vk {

struct Rgb {
  std::uint8_t r, g, b;
};

// The default palette of the VGA 320x200x256 mode, as 8-bit RGB.
const std::array<Rgb, 256>& VgaPalette();
// The sixteen text colours, as 8-bit RGB.
const std::array<Rgb, 16>& TextPalette();
// The 8x8 glyph of a code page 437 code: 8 rows, bit 7 is the leftmost pixel.
const std::array<std::uint8_t, 8>& Glyph8x8(std::uint8_t code);

}  // namespace vk
