#include "platform/window/window_picture.hpp"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "console/vga_palette.hpp"
#include "platform/window/vga_font.hpp"

namespace vk {
namespace {

// One frame is 900 x 449 dots of the 28.322 MHz dot clock.
constexpr std::int64_t kDotClockKhz = 28322;
constexpr std::int64_t kDotsPerFrame = std::int64_t{900} * 449;
constexpr std::int64_t kCursorFrames = 8;
constexpr std::int64_t kCharacterFrames = 16;

constexpr int kCellDots = 9;  // a glyph's 8 columns and the ninth
constexpr int kCellLines = 16;
// The cursor of the 16-line text modes covers lines 13 and 14 of the cell.
constexpr int kCursorFirstLine = 13, kCursorLastLine = 14;
// Codes whose ninth column repeats the eighth, so that lines join across cells.
constexpr int kLineGraphicsFirst = 192, kLineGraphicsLast = 223;

std::int64_t FrameAt(Duration elapsed) {
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
  return std::max<std::int64_t>(us, 0) * kDotClockKhz / (kDotsPerFrame * 1000);
}

// The first moment at which frame `frame` has begun.
Duration FrameStart(std::int64_t frame) {
  const std::int64_t dots_times_1000 = frame * kDotsPerFrame * 1000;
  return std::chrono::microseconds((dots_times_1000 + kDotClockKhz - 1) / kDotClockKhz);
}

std::uint32_t Packed(Rgb rgb) {
  return (std::uint32_t{rgb.r} << 16) | (std::uint32_t{rgb.g} << 8) | rgb.b;
}

}  // namespace

BlinkPhase BlinkPhaseAt(Duration elapsed) {
  const std::int64_t frame = FrameAt(elapsed);
  return {(frame / kCharacterFrames) % 2 == 0, (frame / kCursorFrames) % 2 == 0};
}

Duration NextBlinkTurn(Duration elapsed, bool cursor) {
  const std::int64_t frame = FrameAt(elapsed);
  // Every turn of the characters is also a turn of the cursor.
  const std::int64_t period = cursor ? kCursorFrames : kCharacterFrames;
  return FrameStart((frame / period + 1) * period);
}

std::vector<PictureRect> WindowPicture::Update(const Screen& screen, BlinkPhase phase) {
  border_rgb_ = Packed(TextPalette()[static_cast<std::size_t>(screen.border & 0x0F)]);
  const bool reset = !drawn_ || screen.mode != mode_ || screen.width != columns_;
  if (reset) Reset(screen);
  std::vector<PictureRect> changed =
      screen.mode == ScreenMode::kText ? UpdateText(screen, phase) : UpdateGraphics(screen);
  if (reset) return {{0, 0, width_, kPictureHeight}};
  return changed;
}

void WindowPicture::Reset(const Screen& screen) {
  drawn_ = true;
  mode_ = screen.mode;
  columns_ = screen.width;
  width_ = mode_ == ScreenMode::kText ? kTextPictureWidth : kGraphicsPictureWidth;
  pixels_.assign(static_cast<std::size_t>(width_) * kPictureHeight, 0);
  looks_.clear();
  row_blinks_.fill(false);
  cursor_row_ = cursor_column_ = 0;
  phased_.clear();
  graphics_.clear();
}

// A blinking cell in its own colours looks the same in both phases.
WindowPicture::CellLook WindowPicture::LookOf(const Screen& screen, int row, int column,
                                              BlinkPhase phase) const {
  const Cell cell = screen.At(row, column);
  const auto foreground = static_cast<std::uint8_t>(CellForeground(cell));
  const auto background = static_cast<std::uint8_t>(CellBackground(cell));
  return {
      cell.code, foreground, background,
      !CellBlinking(cell) || phase.characters_shown || foreground == background,
      cursor_ && phase.cursor_shown && row == screen.cursor_row && column == screen.cursor_column};
}

bool WindowPicture::Redraw(std::size_t index, const CellLook& look, bool fresh) {
  CellLook& shown = looks_[index];
  if (!fresh && shown == look) return false;
  shown = look;
  DrawCell(index, look);
  return true;
}

std::vector<PictureRect> WindowPicture::UpdateText(const Screen& screen, BlinkPhase phase) {
  const bool fresh = looks_.empty();
  if (fresh) looks_.resize(std::size_t{kRows} * static_cast<std::size_t>(columns_));
  cursor_ = screen.cursor_visible && screen.cursor_row >= 1 && screen.cursor_row <= kRows &&
            screen.cursor_column >= 1 && screen.cursor_column <= columns_;
  const int cursor_row_before = cursor_row_;
  cursor_row_ = cursor_ ? screen.cursor_row : 0;
  cursor_column_ = cursor_ ? screen.cursor_column : 0;
  phased_.clear();
  std::vector<PictureRect> changed;
  for (int row = 1; row <= kRows; ++row) {
    // A row of the same cells, with no blinking character and no cursor
    // (now or before), looks as it did.
    const std::size_t start = Screen::Index(row, 1);
    const bool same = !fresh && !row_blinks_[static_cast<std::size_t>(row - 1)] &&
                      row != cursor_row_ && row != cursor_row_before &&
                      std::memcmp(&screen.cells[start], &cells_[start],
                                  sizeof(Cell) * static_cast<std::size_t>(columns_)) == 0;
    if (same) continue;
    std::copy_n(&screen.cells[start], columns_, &cells_[start]);
    if (const std::optional<PictureRect> rect = UpdateRow(screen, row, phase, fresh))
      changed.push_back(*rect);
  }
  blinking_text_ = std::find(row_blinks_.begin(), row_blinks_.end(), true) != row_blinks_.end();
  return changed;
}

std::optional<PictureRect> WindowPicture::UpdateRow(const Screen& screen, int row, BlinkPhase phase,
                                                    bool fresh) {
  const auto columns = static_cast<std::size_t>(columns_);
  bool blinking = false;
  int first = -1, last = -1;
  for (int column = 1; column <= columns_; ++column) {
    const std::size_t index =
        static_cast<std::size_t>(row - 1) * columns + static_cast<std::size_t>(column - 1);
    const Cell cell = screen.At(row, column);
    const bool blinks = CellBlinking(cell) && CellForeground(cell) != CellBackground(cell);
    const bool cursor = row == cursor_row_ && column == cursor_column_;
    blinking = blinking || blinks;
    if (blinks || cursor) phased_.push_back({index, blinks, cursor});
    if (!Redraw(index, LookOf(screen, row, column, phase), fresh)) continue;
    if (first < 0) first = column;
    last = column;
  }
  row_blinks_[static_cast<std::size_t>(row - 1)] = blinking;
  if (first < 0) return std::nullopt;
  const int cell_width = kTextPictureWidth / columns_;
  return PictureRect{(first - 1) * cell_width, (row - 1) * kCellLines,
                     (last - first + 1) * cell_width, kCellLines};
}

// Cells next to each other on a row make one rectangle.
std::vector<PictureRect> WindowPicture::Turn(BlinkPhase phase) {
  std::vector<PictureRect> changed;
  if (!drawn_ || mode_ != ScreenMode::kText || looks_.empty()) return changed;
  const auto columns = static_cast<std::size_t>(columns_);
  const int cell_width = kTextPictureWidth / columns_;
  std::size_t last = 0;
  for (const PhasedCell& cell : phased_) {
    const std::size_t index = cell.index;
    CellLook look = looks_[index];
    look.glyph_shown = !cell.blinks || phase.characters_shown;
    look.cursor = cell.cursor && phase.cursor_shown;
    if (!Redraw(index, look, false)) continue;
    const int x = static_cast<int>(index % columns) * cell_width;
    const int y = static_cast<int>(index / columns) * kCellLines;
    if (!changed.empty() && index == last + 1 && changed.back().y == y) {
      changed.back().width += cell_width;
    } else {
      changed.push_back({x, y, cell_width, kCellLines});
    }
    last = index;
  }
  return changed;
}

BlinkPhase WindowPicture::ShownPhase(Duration elapsed, bool focused) {
  BlinkPhase phase = BlinkPhaseAt(elapsed);
  if (!focused) phase.cursor_shown = true;
  return phase;
}

std::optional<Duration> WindowPicture::NextTurn(Duration elapsed, bool focused) const {
  const bool cursor = cursor_ && focused;
  if (!blinking_text_ && !cursor) return std::nullopt;
  return NextBlinkTurn(elapsed, cursor);
}

void WindowPicture::DrawCell(std::size_t index, const CellLook& look) {
  const auto columns = static_cast<std::size_t>(columns_);
  const int row = static_cast<int>(index / columns) + 1;
  const int column = static_cast<int>(index % columns) + 1;
  const auto& palette = TextPalette();
  const std::uint32_t ink = Packed(palette[look.foreground]);
  const std::uint32_t paper = Packed(palette[look.background]);
  const auto& glyph = Glyph8x16(look.code);
  const bool line_graphics = look.code >= kLineGraphicsFirst && look.code <= kLineGraphicsLast;
  const int repeat = kTextPictureWidth / (columns_ * kCellDots);  // 1, or 2 in 40 columns
  const int x0 = (column - 1) * kCellDots * repeat;
  for (int line = 0; line < kCellLines; ++line) {
    const unsigned bits = look.glyph_shown ? glyph[static_cast<std::size_t>(line)] : 0u;
    const bool cursor_line = look.cursor && line >= kCursorFirstLine && line <= kCursorLastLine;
    std::uint32_t* out =
        pixels_.data() +
        static_cast<std::size_t>((row - 1) * kCellLines + line) * kTextPictureWidth + x0;
    for (int dot = 0; dot < kCellDots; ++dot) {
      const bool lit = dot < 8 ? (bits & (0x80u >> dot)) != 0 : line_graphics && (bits & 1u) != 0;
      const std::uint32_t colour = lit || cursor_line ? ink : paper;
      for (int k = 0; k < repeat; ++k) *out++ = colour;
    }
  }
}

std::vector<PictureRect> WindowPicture::UpdateGraphics(const Screen& screen) {
  blinking_text_ = false;
  cursor_ = false;
  const std::size_t size = static_cast<std::size_t>(kGraphicsWidth) * kGraphicsHeight;
  if (screen.pixels.size() != size) return {};  // not a graphics screen; nothing to show
  const bool fresh = graphics_.empty();
  if (fresh) graphics_.assign(size, 0);
  const auto& palette = VgaPalette();
  int first = -1, last = -1;
  for (int y = 0; y < kGraphicsHeight; ++y) {
    const auto* source = screen.pixels.data() + static_cast<std::size_t>(y) * kGraphicsWidth;
    auto* shown = graphics_.data() + static_cast<std::size_t>(y) * kGraphicsWidth;
    if (!fresh && std::equal(source, source + kGraphicsWidth, shown)) continue;
    std::copy(source, source + kGraphicsWidth, shown);
    std::uint32_t* out = pixels_.data() + static_cast<std::size_t>(2 * y) * kGraphicsPictureWidth;
    for (std::size_t x = 0; x < kGraphicsWidth; ++x) {
      const std::uint32_t colour = Packed(palette[source[x]]);
      out[2 * x] = out[2 * x + 1] = colour;
      out[kGraphicsPictureWidth + 2 * x] = out[kGraphicsPictureWidth + 2 * x + 1] = colour;
    }
    if (first < 0) first = y;
    last = y;
  }
  if (first < 0) return {};
  return {{0, 2 * first, kGraphicsPictureWidth, 2 * (last - first + 1)}};
}

}  // namespace vk
