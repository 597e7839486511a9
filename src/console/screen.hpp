#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vk {

inline constexpr int kRows = 25;
inline constexpr int kMaxColumns = 80;
inline constexpr int kScrollRows = 24;  // rows 1-24 scroll, row 25 never does
inline constexpr int kGraphicsWidth = 320;
inline constexpr int kGraphicsHeight = 200;

// One character cell: a code page 437 code and a VGA text attribute
// (bits 0-3 foreground, bits 4-6 background, bit 7 blinking).
struct Cell {
  std::uint8_t code = ' ';
  std::uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

inline int CellForeground(Cell cell) {
  return cell.attr & 0x0F;
}
inline int CellBackground(Cell cell) {
  return (cell.attr >> 4) & 0x07;
}
inline bool CellBlinking(Cell cell) {
  return (cell.attr & 0x80) != 0;
}

enum class ScreenMode { kText, kGraphics };

// Everything a display needs to show the console. The Console's copy is the
// single source of truth; a Display only ever reads it.
struct Screen {
  ScreenMode mode = ScreenMode::kText;
  int width = 80;  // 80 or 40 columns; the graphics mode's text grid is 40
  std::array<Cell, std::size_t{kRows} * kMaxColumns> cells{};  // row-major, stride kMaxColumns
  int cursor_row = 1;
  int cursor_column = 1;
  bool cursor_visible = true;
  int border = 0;
  // Graphics mode only: kGraphicsWidth * kGraphicsHeight palette indexes, row-major.
  std::vector<std::uint8_t> pixels;

  // Pre: 1 <= row <= kRows, 1 <= column <= kMaxColumns.
  const Cell& At(int row, int column) const { return cells[Index(row, column)]; }
  Cell& At(int row, int column) { return cells[Index(row, column)]; }
  static std::size_t Index(int row, int column) {
    return static_cast<std::size_t>(row - 1) * kMaxColumns + static_cast<std::size_t>(column - 1);
  }
};

}  // namespace vk
