// Provisional graphics mode: pixels kept, no glyphs drawn. Replaced by the
// full graphics mode with the 8x8 font.
#include <algorithm>

#include "console/console.hpp"
#include "console/failure.hpp"

namespace vk {

void Console::EnterGraphicsMode() {
  screen_.mode = ScreenMode::kGraphics;
  screen_.pixels.assign(static_cast<std::size_t>(kGraphicsWidth * kGraphicsHeight), 0);
  screen_.width = 40;
  ClearScreen();
}

void Console::FillBox(int x1, int y1, int x2, int y2, int colour) {
  if (colour < 0 || colour > 255) throw ActionFailure("colour out of range");
  for (int y = std::max(0, y1); y <= std::min(kGraphicsHeight - 1, y2); ++y)
    for (int x = std::max(0, x1); x <= std::min(kGraphicsWidth - 1, x2); ++x)
      screen_.pixels[static_cast<std::size_t>(y * kGraphicsWidth + x)] =
          static_cast<std::uint8_t>(colour);
}

void Console::LeaveGraphicsMode() {
  screen_.mode = ScreenMode::kText;
  screen_.pixels.clear();
  screen_.width = 80;
  ClearScreen();
}

void Console::GraphicsDrawCell(int, int) {}
void Console::GraphicsScroll() {}
void Console::GraphicsClear() {}

}  // namespace vk
