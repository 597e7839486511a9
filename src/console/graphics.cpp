// The 320x200 graphics mode of the Console: the 40x25 text grid stays the
// truth for text, and these hooks keep the pixels in step with it.

#include <algorithm>
#include <string>

#include "console/console.hpp"
#include "console/failure.hpp"
#include "console/vga_palette.hpp"

namespace vk {
namespace {

constexpr int kGraphicsColumns = 40;
constexpr int kCellPixels = 8;
// The mode's own text colours; the program never sets others there.
constexpr std::uint8_t kGraphicsTextColour = 15;
constexpr std::uint8_t kGraphicsPaper = 0;

std::uint8_t* PixelRow(Screen& screen, int y) {
  return screen.pixels.data() + static_cast<std::size_t>(y) * kGraphicsWidth;
}

void CheckRange(const char* what, int value, int last) {
  if (value < 0 || value > last)
    throw ActionFailure(std::string(what) + " " + std::to_string(value) + " out of range 0-" +
                        std::to_string(last));
}

}  // namespace

void Console::EnterGraphicsMode() {
  screen_.mode = ScreenMode::kGraphics;
  screen_.width = kGraphicsColumns;
  screen_.pixels.assign(static_cast<std::size_t>(kGraphicsWidth) * kGraphicsHeight, 0);
  ClearCells(1, kRows);
  screen_.cursor_row = 1;
  screen_.cursor_column = 1;
  pending_wrap_ = false;
}

void Console::LeaveGraphicsMode() {
  screen_.mode = ScreenMode::kText;
  screen_.width = kMaxColumns;
  screen_.pixels.clear();
  screen_.pixels.shrink_to_fit();
  ClearCells(1, kRows);
  screen_.cursor_row = 1;
  screen_.cursor_column = 1;
  pending_wrap_ = false;
}

// Both corners are included; corners given the other way round are swapped.
void Console::FillBox(int x1, int y1, int x2, int y2, int colour) {
  if (!InGraphicsMode()) throw ActionFailure("FillBox outside the graphics mode");
  CheckRange("x", x1, kGraphicsWidth - 1);
  CheckRange("x", x2, kGraphicsWidth - 1);
  CheckRange("y", y1, kGraphicsHeight - 1);
  CheckRange("y", y2, kGraphicsHeight - 1);
  CheckRange("colour", colour, 255);
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  for (int y = y1; y <= y2; ++y) {
    std::uint8_t* row = PixelRow(screen_, y);
    std::fill(row + x1, row + x2 + 1, static_cast<std::uint8_t>(colour));
  }
}

// A cell is drawn whole, paper included, so shorter text over longer text
// leaves the rest standing exactly as in text mode.
void Console::GraphicsDrawCell(int row, int column) {
  if (column > kGraphicsColumns || screen_.pixels.empty()) return;
  const auto& glyph = Glyph8x8(screen_.At(row, column).code);
  const int x0 = (column - 1) * kCellPixels;
  for (int line = 0; line < kCellPixels; ++line) {
    std::uint8_t* pixel = PixelRow(screen_, (row - 1) * kCellPixels + line) + x0;
    for (int bit = 0; bit < kCellPixels; ++bit)
      pixel[bit] = (glyph[static_cast<std::size_t>(line)] & (0x80 >> bit)) ? kGraphicsTextColour
                                                                           : kGraphicsPaper;
  }
}

// Text rows 1-24 move up by one row of cells; row 24 becomes paper and row 25
// stays as it was.
void Console::GraphicsScroll() {
  if (screen_.pixels.empty()) return;
  const std::ptrdiff_t row_bytes = std::ptrdiff_t{kCellPixels} * kGraphicsWidth;
  std::uint8_t* top = PixelRow(screen_, 0);
  std::copy(top + row_bytes, top + kScrollRows * row_bytes, top);
  std::fill(top + (kScrollRows - 1) * row_bytes, top + kScrollRows * row_bytes, kGraphicsPaper);
}

void Console::GraphicsClear() {
  std::fill(screen_.pixels.begin(), screen_.pixels.end(), 0);
}

}  // namespace vk
