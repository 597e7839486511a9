// Provisional palette and font: the text colours are exact; the rest of the
// 256-colour palette and the glyphs come with the full graphics mode.
#include "console/vga_palette.hpp"

namespace vk {

const std::array<Rgb, 16>& TextPalette() {
  static const std::array<Rgb, 16> palette = {{{0x00, 0x00, 0x00},
                                               {0x00, 0x00, 0xAA},
                                               {0x00, 0xAA, 0x00},
                                               {0x00, 0xAA, 0xAA},
                                               {0xAA, 0x00, 0x00},
                                               {0xAA, 0x00, 0xAA},
                                               {0xAA, 0x55, 0x00},
                                               {0xAA, 0xAA, 0xAA},
                                               {0x55, 0x55, 0x55},
                                               {0x55, 0x55, 0xFF},
                                               {0x55, 0xFF, 0x55},
                                               {0x55, 0xFF, 0xFF},
                                               {0xFF, 0x55, 0x55},
                                               {0xFF, 0x55, 0xFF},
                                               {0xFF, 0xFF, 0x55},
                                               {0xFF, 0xFF, 0xFF}}};
  return palette;
}

const std::array<Rgb, 256>& VgaPalette() {
  static const std::array<Rgb, 256> palette = [] {
    std::array<Rgb, 256> p{};
    for (int i = 0; i < 16; ++i)
      p[static_cast<std::size_t>(i)] = TextPalette()[static_cast<std::size_t>(i)];
    return p;
  }();
  return palette;
}

const std::array<std::uint8_t, 8>& Glyph8x8(std::uint8_t) {
  static const std::array<std::uint8_t, 8> blank{};
  return blank;
}

}  // namespace vk
