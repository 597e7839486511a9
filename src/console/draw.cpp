#include "console/draw.hpp"

#include <algorithm>
#include <string>

#include "console/console.hpp"

namespace vk::draw {

void PrintAt(Console& console, int row, int column, std::string_view text) {
  console.MoveCursor(row, column);
  console.PrintText(text);
}

void PrintLineAt(Console& console, int row, int column, std::string_view text) {
  console.MoveCursor(row, column);
  console.PrintLine(text);
}

void DrawBox(Console& console, const Rect& box, LineStyle style, Interior interior) {
  const LineGlyphs& g = Glyphs(style);
  const int inner = box.width - 2;
  const int bottom = box.top + box.height - 1;
  PrintAt(console, box.top, box.left, EdgeRow(g.top_left, g.horizontal, inner, g.top_right));
  for (int row = box.top + 1; row < bottom; ++row) {
    if (interior == Interior::kBlank) {
      PrintAt(console, row, box.left, EdgeRow(g.vertical, ' ', inner, g.vertical));
    } else {
      PrintAt(console, row, box.left, std::string_view(&g.vertical, 1));
      PrintAt(console, row, box.left + box.width - 1, std::string_view(&g.vertical, 1));
    }
  }
  PrintAt(console, bottom, box.left, EdgeRow(g.bottom_left, g.horizontal, inner, g.bottom_right));
}

void ShadowCells(Console& console, int row, int column, int count) {
  const int foreground = console.Foreground();
  const int background = console.Background();
  console.SetColours(0, 0);
  PrintAt(console, row, column, Blanks(count));
  console.SetColours(foreground, background);
}

void DrawShadow(Console& console, const Rect& box) {
  const int bottom = box.top + box.height - 1;
  for (int row = box.top + 1; row <= bottom; ++row) ShadowCells(console, row, box.left - 1, 1);
  ShadowCells(console, bottom + 1, box.left - 1, box.width);
}

std::string EdgeRow(char left, char fill, int count, char right) {
  return std::string(1, left) + Repeat(fill, count) + right;
}

std::string Repeat(std::string_view piece, int count) {
  std::string text;
  for (int k = 0; k < count; ++k) text.append(piece);
  return text;
}

std::string Repeat(char piece, int count) {
  return std::string(static_cast<std::size_t>(std::max(count, 0)), piece);
}

std::string Blanks(int count) {
  return Repeat(' ', count);
}

std::string PadTo(std::string_view text, std::size_t width) {
  std::string padded(text);
  if (padded.size() < width) padded.append(width - padded.size(), ' ');
  return padded;
}

std::string TwoDigits(int value) {
  const std::string text = "0" + std::to_string(value);
  return text.substr(text.size() - 2);
}

std::string RightAligned(int value, int width) {
  const std::string digits = std::to_string(value);
  return Blanks(width - static_cast<int>(digits.size())) + digits;
}

std::string ZeroPadded(int value, int width) {
  const std::string digits = std::to_string(value);
  return Repeat('0', width - static_cast<int>(digits.size())) + digits;
}

}  // namespace vk::draw
