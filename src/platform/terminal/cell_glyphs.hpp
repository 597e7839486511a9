#pragma once

#include <cstdint>

namespace vk {

// The character a terminal cell shows for the code page 437 `code`: its
// Unicode form, with a blank for the codes whose form is a control character,
// so that no control byte reaches the terminal from a cell.
char32_t CellGlyph(std::uint8_t code);

// A 40-column cell is two terminal columns wide, its character in the left
// one. The right one carries on what that character does at its right edge:
// the horizontal line of its weight (─ or ═) for a line piece that reaches
// the edge, the same character for the blocks and shades, else a blank. So
// frames stay joined and blocks solid.
char32_t RightHalfGlyph(std::uint8_t code);

// The letter of the VT100 line-drawing set, as terminfo's acsc names them,
// that draws `glyph`, or 0 when the set has none: line pieces of both weights
// (a double line drawn single), the shades as the checker board, the diamond,
// degree, plus-minus, bullet, less and greater or equal, pi, pound.
char AcsLetter(char32_t glyph);

}  // namespace vk
