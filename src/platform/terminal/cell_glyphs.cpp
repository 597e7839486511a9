#include "platform/terminal/cell_glyphs.hpp"

#include <string_view>

#include "console/cp437.hpp"

namespace vk {
namespace {

// Line pieces with an arm to the right, by the weight of that arm.
constexpr std::u32string_view kSingleToTheRight = U"─┌└├┬┴┼╓╙╟╥╨╫";
constexpr std::u32string_view kDoubleToTheRight = U"═╒╘╞╤╧╪╔╚╠╦╩╬";
// Blocks and shades fill the cell out to its right edge in their own pattern.
constexpr std::u32string_view kBlocksAndShades = U"█▀▄▌▐░▒▓";

struct AcsGroup {
  char letter;
  std::u32string_view glyphs;
};
constexpr AcsGroup kAcsGroups[] = {
    {'q', U"─═"},   {'x', U"│║"},   {'l', U"┌╔╓╒"}, {'k', U"┐╗╖╕"}, {'m', U"└╚╙╘"},
    {'j', U"┘╝╜╛"}, {'t', U"├╠╟╞"}, {'u', U"┤╣╢╡"}, {'w', U"┬╦╥╤"}, {'v', U"┴╩╨╧"},
    {'n', U"┼╬╫╪"}, {'a', U"░▒▓"},  {'`', U"♦"},    {'f', U"°"},    {'g', U"±"},
    {'~', U"·∙"},   {'y', U"≤"},    {'z', U"≥"},    {'{', U"π"},    {'}', U"£"},
};

}  // namespace

char AcsLetter(char32_t glyph) {
  for (const AcsGroup& group : kAcsGroups)
    if (group.glyphs.find(glyph) != std::u32string_view::npos) return group.letter;
  return 0;
}

char32_t CellGlyph(std::uint8_t code) {
  const char32_t glyph = Cp437ToUnicode(code);
  return glyph < 0x20 || glyph == 0x7F ? U' ' : glyph;
}

char32_t RightHalfGlyph(std::uint8_t code) {
  const char32_t glyph = CellGlyph(code);
  if (kSingleToTheRight.find(glyph) != std::u32string_view::npos) return U'─';
  if (kDoubleToTheRight.find(glyph) != std::u32string_view::npos) return U'═';
  if (kBlocksAndShades.find(glyph) != std::u32string_view::npos) return glyph;
  return U' ';
}

}  // namespace vk
