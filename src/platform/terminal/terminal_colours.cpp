#include "platform/terminal/terminal_colours.hpp"

#include <array>
#include <cstdlib>

namespace vk {
namespace {

constexpr std::array<int, 6> kCubeLevels{0, 95, 135, 175, 215, 255};
constexpr int kGreyFirst = 232, kGreyCount = 24;

int Square(int value) {
  return value * value;
}

int DistanceSquared(Rgb a, Rgb b) {
  return Square(a.r - b.r) + Square(a.g - b.g) + Square(a.b - b.b);
}

// The cube's grid is the same on each axis, so its nearest point is the
// nearest level of each channel.
int NearestLevel(int value) {
  std::size_t best = 0;
  for (std::size_t i = 1; i < kCubeLevels.size(); ++i)
    if (std::abs(kCubeLevels[i] - value) < std::abs(kCubeLevels[best] - value)) best = i;
  return static_cast<int>(best);
}

// A grey v is at 3(v - mean)^2 plus a constant from the colour, so the
// nearest grey is the one nearest to the mean of the channels.
int NearestGrey(Rgb rgb) {
  const int sum = rgb.r + rgb.g + rgb.b;
  int best = 0;
  for (int k = 1; k < kGreyCount; ++k)
    if (std::abs(3 * (8 + 10 * k) - sum) < std::abs(3 * (8 + 10 * best) - sum)) best = k;
  return kGreyFirst + best;
}

}  // namespace

ColourDepth ChooseColourDepth(const ColourSetting& setting) {
  if (setting.chosen) return *setting.chosen;
  if (!setting.no_color.empty()) return ColourDepth::kMono;
  if (setting.colorterm == "truecolor" || setting.colorterm == "24bit")
    return ColourDepth::kTrueColour;
  if (setting.terminfo_colours >= 256) return ColourDepth::k256;
  return ColourDepth::kSixteen;
}

std::optional<ColourDepth> ParseColourDepth(std::string_view value) {
  if (value == "16") return ColourDepth::kSixteen;
  if (value == "256") return ColourDepth::k256;
  if (value == "24bit") return ColourDepth::kTrueColour;
  return std::nullopt;
}

Rgb Xterm256Rgb(int index) {
  if (index >= kGreyFirst) {
    const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - kGreyFirst));
    return {grey, grey, grey};
  }
  const int cube = index - 16;
  auto level = [](int i) {
    return static_cast<std::uint8_t>(kCubeLevels[static_cast<std::size_t>(i)]);
  };
  return {level(cube / 36), level(cube / 6 % 6), level(cube % 6)};
}

int Nearest256(Rgb rgb) {
  const int cube = 16 + 36 * NearestLevel(rgb.r) + 6 * NearestLevel(rgb.g) + NearestLevel(rgb.b);
  const int grey = NearestGrey(rgb);
  return DistanceSquared(rgb, Xterm256Rgb(grey)) < DistanceSquared(rgb, Xterm256Rgb(cube)) ? grey
                                                                                           : cube;
}

MonoLook MonoLookOf(std::uint8_t attribute) {
  const int foreground = attribute & 0x07;
  const int background = (attribute >> 4) & 0x07;
  MonoLook look;
  look.bright = (attribute & 0x08) != 0;
  look.blink = (attribute & 0x80) != 0;
  look.reverse = foreground == 0 && background == 7;
  look.underline = foreground == 1 && background == 0;
  look.hidden = foreground == 0 && background == 0 && !look.bright;
  return look;
}

}  // namespace vk
