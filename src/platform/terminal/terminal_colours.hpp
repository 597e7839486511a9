#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "console/vga_palette.hpp"

namespace vk {

// What the renderer draws colours with, chosen once at start.
enum class ColourDepth {
  kMono,       // no colours: normal, bright, underline and reverse, as a monochrome display
  kSixteen,    // the 16 SGR colours, which the terminal's theme may change
  k256,        // the nearest of the 256-colour cube and grey ramp (16-255), left alone by themes
  kTrueColour  // the exact palettes in 24-bit colour
};

// What the depth is chosen from.
struct ColourSetting {
  std::optional<ColourDepth> chosen;  // asked for on the command line
  std::string_view no_color;          // NO_COLOR; empty when unset
  std::string_view colorterm;         // COLORTERM
  int terminfo_colours = 0;           // the terminal's terminfo "colors"; 0 when it has none
};

// In this order: what the command line asks for; monochrome when NO_COLOR is
// set to anything; 24-bit when COLORTERM is "truecolor" or "24bit"; 256
// colours when terminfo gives at least 256; else the 16 SGR colours.
ColourDepth ChooseColourDepth(const ColourSetting& setting);

// The depth a --colours value names ("16", "256", "24bit"), or nothing.
std::optional<ColourDepth> ParseColourDepth(std::string_view value);

// The xterm colour 16-255 (cube or grey ramp) nearest to `rgb`.
int Nearest256(Rgb rgb);
// The xterm colour 16-255 as RGB.
Rgb Xterm256Rgb(int index);

// How a monochrome display shows an attribute byte: foreground 1 on
// background 0 is underlined, foreground 0 on background 7 is reversed,
// foreground 0 on background 0 shows nothing, everything else is normal; the
// intensity bit makes it bright, bit 7 blinks.
struct MonoLook {
  bool bright = false;
  bool underline = false;
  bool reverse = false;
  bool blink = false;
  bool hidden = false;  // the character is not shown
  friend bool operator==(const MonoLook&, const MonoLook&) = default;
};
MonoLook MonoLookOf(std::uint8_t attribute);

}  // namespace vk
