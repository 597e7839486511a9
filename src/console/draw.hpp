#pragma once

// The drawing kit the screens share: the code page 437 pieces of each line
// style, boxes and the shadow they cast, and the repeated, padded and numbered
// texts screens are built from. Texts are code page 437 byte strings, as the
// Console prints them.

#include <cstdint>
#include <string>
#include <string_view>

namespace vk {

class Console;

namespace draw {

enum class LineStyle { kSingle, kDouble };

// The pieces of one line style. A tee is named by the way its stem points:
// tee_down is the piece of a top edge where a line leaves downwards.
struct LineGlyphs {
  char horizontal;
  char vertical;
  char top_left;
  char top_right;
  char bottom_left;
  char bottom_right;
  char tee_down;
  char tee_up;
  char tee_right;
  char tee_left;
};

inline constexpr LineGlyphs kSingleLine{'\xC4', '\xB3', '\xDA', '\xBF', '\xC0',
                                        '\xD9', '\xC2', '\xC1', '\xC3', '\xB4'};
inline constexpr LineGlyphs kDoubleLine{'\xCD', '\xBA', '\xC9', '\xBB', '\xC8',
                                        '\xBC', '\xCB', '\xCA', '\xCC', '\xB9'};

constexpr const LineGlyphs& Glyphs(LineStyle style) {
  return style == LineStyle::kDouble ? kDoubleLine : kSingleLine;
}

// Where a double horizontal line meets a single vertical one.
struct MixedGlyphs {
  char double_tee_down;  // a single line leaves a double edge downwards
  char double_tee_up;    // a single line reaches a double edge from below
};

inline constexpr MixedGlyphs kMixedLines{'\xD1', '\xCF'};

// Blocks, shades and pointers.
inline constexpr char kFullBlock = '\xDB';
inline constexpr char kMediumShade = '\xB1';
inline constexpr char kRightPointer = '\x10';
inline constexpr char kLeftPointer = '\x11';

// A box by its outer edges: rows and columns from 1.
struct Rect {
  int top;
  int left;
  int height;  // rows, edges included (at least 2)
  int width;   // columns, edges included (at least 2)
};

enum class Interior { kBlank, kKeep };

// Draws the box's edges in the colours in force; kBlank also blanks the
// inside, kKeep leaves what stands there. Prints without line ends, so a box
// may reach row 25 without scrolling. The cursor ends behind the bottom edge.
void DrawBox(Console& console, const Rect& box, LineStyle style,
             Interior interior = Interior::kBlank);

// `count` black cells (0 on 0) from row, column; the colours in force stay.
void ShadowCells(Console& console, int row, int column, int count);
// The shadow a box casts: one column to its left from its second row to its
// bottom edge, and the row below it from that column, as wide as the box.
void DrawShadow(Console& console, const Rect& box);

// `left`, `count` times `fill`, then `right`: one row of a box.
std::string EdgeRow(char left, char fill, int count, char right);

// `piece` (one or more bytes) `count` times; nothing for a count below 1.
std::string Repeat(std::string_view piece, int count);
std::string Repeat(char piece, int count);
std::string Blanks(int count);
// `text` followed by blanks up to `width` characters; a longer text stays whole.
std::string PadTo(std::string_view text, std::size_t width);

// The last two characters of "0" followed by the decimal digits of `value`:
// 5 gives 05, 17 gives 17, 100 gives 00.
std::string TwoDigits(int value);
// The decimal digits of `value` with blanks before them up to `width`.
std::string RightAligned(int value, int width);
// The decimal digits of `value` with zeros before them up to `width`.
std::string ZeroPadded(int value, int width);

// `text` printed from row, column on, without a line end; the cursor ends
// behind it.
void PrintAt(Console& console, int row, int column, std::string_view text);
// The same, then the line end (which scrolls from row 24).
void PrintLineAt(Console& console, int row, int column, std::string_view text);

// The ASCII letter in upper case; every other byte (code page 437's letters
// included) unchanged.
constexpr char UpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The codes the console acts on instead of showing: bell (7), backspace,
// tab, line feed, home, form feed, carriage return (8-13) and the four
// cursor moves (28-31).
constexpr bool IsConsoleControl(std::uint8_t code) {
  return (code >= 7 && code <= 13) || (code >= 28 && code <= 31);
}

}  // namespace draw
}  // namespace vk
