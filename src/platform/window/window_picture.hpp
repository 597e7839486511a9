#pragma once

// The console's screen as the VGA draws it, as a picture of RGB pixels: the
// text modes at 720x400 (9x16 cells, 18x16 in 40 columns) with the 8x16 font,
// the graphics mode at 640x400 (each of its 320x200 pixels 2x2).

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "console/host.hpp"
#include "console/screen.hpp"

namespace vk {

inline constexpr int kTextPictureWidth = 720;
inline constexpr int kGraphicsPictureWidth = 640;
inline constexpr int kPictureHeight = 400;

// What the blink timers of the VGA show at one moment: blinking characters
// and the cursor are each either shown or hidden.
struct BlinkPhase {
  bool characters_shown = true;
  bool cursor_shown = true;
  friend bool operator==(const BlinkPhase&, const BlinkPhase&) = default;
};

// The VGA's text modes refresh at 70 Hz (a 28.322 MHz dot clock over 900 dots
// by 449 lines); the cursor turns every 8 frames and blinking characters
// every 16. `elapsed` counts from the moment both were shown.
BlinkPhase BlinkPhaseAt(Duration elapsed);
// The next moment after `elapsed` at which the blinking characters turn, or,
// with `cursor`, the cursor or the characters.
Duration NextBlinkTurn(Duration elapsed, bool cursor);

struct PictureRect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

// Keeps the picture of the last screen and redraws only the cells (or pixel
// rows) that change: the one comparison of a screen with what is shown.
class WindowPicture {
 public:
  // Brings the picture up to `screen` as shown in `phase`; returns the parts
  // that changed. A change of mode or width redraws everything.
  std::vector<PictureRect> Update(const Screen& screen, BlinkPhase phase);
  // The same for a turn of the blink timers alone, on the screen last given
  // to Update: only its blinking cells and its cursor's cell are redrawn.
  std::vector<PictureRect> Turn(BlinkPhase phase);

  int Width() const { return width_; }
  int Height() const { return kPictureHeight; }
  // Row-major, Width() pixels a row, each 0xRRGGBB.
  const std::vector<std::uint32_t>& Pixels() const { return pixels_; }
  std::uint32_t BorderRgb() const { return border_rgb_; }
  // What the last screen needs of the blink timers: a blinking character that
  // shows, and a cursor.
  bool HasBlinkingText() const { return blinking_text_; }
  bool HasCursor() const { return cursor_; }
  // What the picture shows of the blink timers at `elapsed`, and when that
  // next turns (nullopt: never). A window without the keyboard focus holds
  // its cursor still and drawn, as terminal emulators do; blinking
  // characters blink on.
  static BlinkPhase ShownPhase(Duration elapsed, bool focused);
  std::optional<Duration> NextTurn(Duration elapsed, bool focused) const;

 private:
  // How one text cell looks: whatever changes its pixels.
  struct CellLook {
    std::uint8_t code = 0;
    std::uint8_t foreground = 0;
    std::uint8_t background = 0;
    bool glyph_shown = false;
    bool cursor = false;
    friend bool operator==(const CellLook&, const CellLook&) = default;
  };

  // A cell whose look depends on the blink phase.
  struct PhasedCell {
    std::size_t index;  // row-major, from 0
    bool blinks;        // a blinking character that shows on its paper
    bool cursor;        // the cursor's cell
  };

  void Reset(const Screen& screen);
  CellLook LookOf(const Screen& screen, int row, int column, BlinkPhase phase) const;
  // Draws the cell at `index` as `look`, if it looks otherwise than it does
  // (or `fresh`); true when it did.
  bool Redraw(std::size_t index, const CellLook& look, bool fresh);
  std::vector<PictureRect> UpdateText(const Screen& screen, BlinkPhase phase);
  // Redraws the cells of `row` that look otherwise now; the part that changed.
  std::optional<PictureRect> UpdateRow(const Screen& screen, int row, BlinkPhase phase, bool fresh);
  std::vector<PictureRect> UpdateGraphics(const Screen& screen);
  void DrawCell(std::size_t index, const CellLook& look);

  bool drawn_ = false;
  ScreenMode mode_ = ScreenMode::kText;
  int columns_ = 80;
  int width_ = kTextPictureWidth;
  std::uint32_t border_rgb_ = 0;
  std::vector<std::uint32_t> pixels_;
  std::vector<CellLook> looks_;
  // The text screen's cells the picture shows (as Screen lays them out), the
  // rows that hold a blinking character, and the cursor's cell (row 0: none).
  std::array<Cell, std::size_t{kRows} * kMaxColumns> cells_{};
  std::array<bool, kRows> row_blinks_{};
  int cursor_row_ = 0, cursor_column_ = 0;
  // The cells whose look depends on the blink phase, in row-major order.
  std::vector<PhasedCell> phased_;
  std::vector<std::uint8_t> graphics_;
  bool blinking_text_ = false;
  bool cursor_ = false;
};

}  // namespace vk
