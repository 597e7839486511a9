#include "platform/terminal/terminal_display.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "console/cp437.hpp"
#include "console/vga_palette.hpp"

namespace vk {
namespace {

constexpr char32_t kUpperHalfBlock = U'\u2580';
// Unchanged cells in the pen's colours are written again instead of moving the
// cursor over them when the gap is at most this wide (a move costs 6-8 bytes).
constexpr int kGapFill = 4;

// A terminal colour: the kind in bits 24-25, then the index or the RGB value.
enum ColourKind : std::uint32_t { kSgr16 = 0, kIndex256 = 1u << 24, kRgb = 2u << 24 };
constexpr std::uint32_t kKindMask = 3u << 24;

std::uint32_t PackRgb(Rgb rgb) {
  return kRgb | (std::uint32_t{rgb.r} << 16) | (std::uint32_t{rgb.g} << 8) | rgb.b;
}

int Distance(Rgb a, int r, int g, int b) {
  int dr = a.r - r, dg = a.g - g, db = a.b - b;
  return dr * dr + dg * dg + db * db;
}

// The nearest of the xterm colours 16-255 (the 6x6x6 cube and the grey ramp),
// which, unlike 0-15, terminal themes leave alone.
int Nearest256(Rgb rgb) {
  static constexpr std::array<int, 6> kLevels{0, 95, 135, 175, 215, 255};
  int best = 16, best_distance = 1 << 30;
  for (int i = 16; i < 256; ++i) {
    int r, g, b;
    if (i < 232) {
      r = kLevels[static_cast<std::size_t>((i - 16) / 36)];
      g = kLevels[static_cast<std::size_t>((i - 16) / 6 % 6)];
      b = kLevels[static_cast<std::size_t>((i - 16) % 6)];
    } else {
      r = g = b = 8 + 10 * (i - 232);
    }
    int distance = Distance(rgb, r, g, b);
    if (distance < best_distance) best = i, best_distance = distance;
  }
  return best;
}

const std::array<std::uint8_t, 256>& VgaTo256() {
  static const std::array<std::uint8_t, 256> table = [] {
    std::array<std::uint8_t, 256> result{};
    for (std::size_t i = 0; i < 256; ++i)
      result[i] = static_cast<std::uint8_t>(Nearest256(VgaPalette()[i]));
    return result;
  }();
  return table;
}

// The PC numbers its colours blue=1, red=4; SGR numbers them red=1, blue=4.
constexpr std::array<std::uint32_t, 8> kSgrOfPcColour{0, 4, 2, 6, 1, 5, 3, 7};

void AppendColour(std::string& out, std::uint32_t colour, bool background) {
  std::uint32_t value = colour & ~kKindMask;
  switch (colour & kKindMask) {
    case kSgr16: {
      std::uint32_t base = value < 8 ? (background ? 40 : 30) : (background ? 100 : 90);
      out += std::to_string(base + kSgrOfPcColour[value % 8]);
      break;
    }
    case kIndex256:
      out += background ? "48;5;" : "38;5;";
      out += std::to_string(value);
      break;
    default:
      out += background ? "48;2;" : "38;2;";
      out += std::to_string(value >> 16) + ';' + std::to_string((value >> 8) & 0xFF) + ';' +
             std::to_string(value & 0xFF);
      break;
  }
}

char32_t CellGlyph(std::uint8_t code) {
  char32_t glyph = Cp437ToUnicode(code);
  // A control character must never reach the terminal from a cell.
  return glyph < 0x20 || glyph == 0x7F ? U' ' : glyph;
}

std::uint8_t PixelAt(const Screen& screen, int x, int y) {
  std::size_t index = GridIndex(y, kGraphicsWidth, x);
  return index < screen.pixels.size() ? screen.pixels[index] : 0;
}

// The colour most of a 4x4 pixel block shows (the first one on a tie).
std::uint8_t BlockColour(const Screen& screen, int x0, int y0) {
  std::array<std::uint8_t, 16> colours{};
  std::array<int, 16> counts{};
  int kinds = 0;
  for (int y = y0; y < y0 + 4; ++y) {
    for (int x = x0; x < x0 + 4; ++x) {
      std::uint8_t colour = PixelAt(screen, x, y);
      int k = 0;
      while (k < kinds && colours[static_cast<std::size_t>(k)] != colour) ++k;
      if (k == kinds) colours[static_cast<std::size_t>(kinds++)] = colour;
      ++counts[static_cast<std::size_t>(k)];
    }
  }
  int best = 0;
  for (int k = 1; k < kinds; ++k)
    if (counts[static_cast<std::size_t>(k)] > counts[static_cast<std::size_t>(best)]) best = k;
  return colours[static_cast<std::size_t>(best)];
}

// When the 8x8 pixels of text cell (row, column) are exactly the glyph of the
// cell's code in two colours, those colours: the cell shows that character.
struct GlyphColours {
  std::uint8_t foreground, background;
};
std::optional<GlyphColours> PrintedGlyph(const Screen& screen, int row, int column) {
  std::uint8_t code = screen.cells[GridIndex(row, kMaxColumns, column)].code;
  const std::array<std::uint8_t, 8>& glyph = Glyph8x8(code);
  // A blank or a solid block: the pixels show it as well.
  bool blank = std::all_of(glyph.begin(), glyph.end(), [](std::uint8_t r) { return r == 0; });
  bool solid = std::all_of(glyph.begin(), glyph.end(), [](std::uint8_t r) { return r == 0xFF; });
  if (blank || solid) return std::nullopt;
  std::optional<std::uint8_t> on, off;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      bool lit = (glyph[static_cast<std::size_t>(y)] >> (7 - x)) & 1;
      std::uint8_t colour = PixelAt(screen, column * 8 + x, row * 8 + y);
      std::optional<std::uint8_t>& expected = lit ? on : off;
      if (!expected) expected = colour;
      if (*expected != colour) return std::nullopt;
    }
  }
  return GlyphColours{*on, *off};
}

}  // namespace

ColourDepth ColourDepthFromEnvironment() {
  const char* value = std::getenv("COLORTERM");
  std::string_view colorterm = value != nullptr ? value : "";
  return colorterm == "truecolor" || colorterm == "24bit" ? ColourDepth::kTrueColour
                                                          : ColourDepth::kSixteen;
}

TerminalDisplay::TerminalDisplay(Writer writer, TerminalSize size, ColourDepth depth)
    : writer_(std::move(writer)), depth_(depth) {
  Resize(size);
}

void TerminalDisplay::Present(const Screen& screen) {
  if (!last_ || &screen != &*last_) last_ = screen;
  out_.clear();
  bell_rung_ = false;
  if (size_.rows < kRows || size_.columns < kMaxColumns) {
    if (!notice_shown_) DrawNotice();
  } else {
    notice_shown_ = false;
    Compose(*last_);
    DrawChanges();
    DrawCursor(*last_);
  }
  if (!out_.empty()) writer_(out_);
}

void TerminalDisplay::Bell() {
  if (bell_rung_) return;
  writer_("\a");
  bell_rung_ = true;
}

void TerminalDisplay::LeaveBelow() {
  out_.clear();
  // Under the notice the picture is not there; the line below the notice.
  MoveTo(notice_shown_ ? 0 : (size_.rows - kRows) / 2 + kRows - 1, 0);
  // Plain colours first: a line scrolled in takes the colours in force.
  out_ += "\x1b[0m\n";
  pen_.reset();
  at_row_ = at_column_ = -1;
  writer_(out_);
}

void TerminalDisplay::Resize(TerminalSize size) {
  size_ = size;
  std::size_t cells = static_cast<std::size_t>(std::max(size.rows, 0) * std::max(size.columns, 0));
  shown_.assign(cells, TermCell{});
  target_.assign(cells, TermCell{});
  Forget();
}

void TerminalDisplay::Repaint() {
  Forget();
  if (last_) Present(*last_);
}

void TerminalDisplay::Forget() {
  std::fill(shown_.begin(), shown_.end(), TermCell{});
  pen_.reset();
  at_row_ = at_column_ = -1;
  cursor_shown_.reset();
  notice_shown_ = false;
}

std::uint32_t TerminalDisplay::TextColour(int colour) const {
  std::size_t index = static_cast<std::size_t>(colour & 0x0F);
  return depth_ == ColourDepth::kTrueColour ? PackRgb(TextPalette()[index])
                                            : kSgr16 | static_cast<std::uint32_t>(index);
}

std::uint32_t TerminalDisplay::PixelColour(std::uint8_t index) const {
  return depth_ == ColourDepth::kTrueColour ? PackRgb(VgaPalette()[index])
                                            : kIndex256 | VgaTo256()[index];
}

void TerminalDisplay::Compose(const Screen& screen) {
  TermCell border{U' ', TextColour(7), TextColour(screen.border), false};
  std::fill(target_.begin(), target_.end(), border);
  int top = (size_.rows - kRows) / 2;
  int left = (size_.columns - kMaxColumns) / 2;
  if (screen.mode == ScreenMode::kGraphics)
    ComposeGraphics(screen, top, left);
  else
    ComposeText(screen, top, left);
}

void TerminalDisplay::ComposeText(const Screen& screen, int top, int left) {
  int scale = screen.width == 40 ? 2 : 1;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kMaxColumns / scale; ++column) {
      Cell cell = screen.At(row + 1, column + 1);
      TermCell shown{CellGlyph(cell.code), TextColour(CellForeground(cell)),
                     TextColour(CellBackground(cell)), CellBlinking(cell)};
      Target(top + row, left + column * scale) = shown;
      if (scale == 2) {
        shown.glyph = U' ';
        Target(top + row, left + column * 2 + 1) = shown;
      }
    }
  }
}

void TerminalDisplay::ComposeGraphics(const Screen& screen, int top, int left) {
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kMaxColumns / 2; ++column) {
      if (auto printed = PrintedGlyph(screen, row, column)) {
        std::uint8_t code = screen.cells[GridIndex(row, kMaxColumns, column)].code;
        TermCell cell{CellGlyph(code), PixelColour(printed->foreground),
                      PixelColour(printed->background), false};
        Target(top + row, left + column * 2) = cell;
        cell.glyph = U' ';
        Target(top + row, left + column * 2 + 1) = cell;
        continue;
      }
      for (int half = 0; half < 2; ++half) {
        int x = column * 8 + half * 4, y = row * 8;
        std::uint8_t upper = BlockColour(screen, x, y), lower = BlockColour(screen, x, y + 4);
        Target(top + row, left + column * 2 + half) = TermCell{
            upper == lower ? U' ' : kUpperHalfBlock, PixelColour(upper), PixelColour(lower), false};
      }
    }
  }
}

bool TerminalDisplay::PenMatches(const TermCell& cell) const {
  return pen_ && pen_->foreground == cell.foreground && pen_->background == cell.background &&
         pen_->blink == cell.blink;
}

void TerminalDisplay::MoveTo(int row, int column) {
  if (row == at_row_ && column == at_column_) return;
  out_ += "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
  at_row_ = row;
  at_column_ = column;
}

void TerminalDisplay::SetPen(const TermCell& cell) {
  if (PenMatches(cell)) return;
  out_ += "\x1b[";
  bool full = !pen_;
  auto separate = [&] {
    if (out_.back() != '[') out_ += ';';
  };
  if (full) out_ += '0';
  if (full ? cell.blink : pen_->blink != cell.blink) {
    separate();
    out_ += cell.blink ? "5" : "25";
  }
  if (full || pen_->foreground != cell.foreground) {
    separate();
    AppendColour(out_, cell.foreground, false);
  }
  if (full || pen_->background != cell.background) {
    separate();
    AppendColour(out_, cell.background, true);
  }
  out_ += 'm';
  pen_ = Pen{cell.foreground, cell.background, cell.blink};
}

void TerminalDisplay::PutCell(int row, int column, const TermCell& cell) {
  MoveTo(row, column);
  SetPen(cell);
  AppendUtf8(out_, cell.glyph);
  // With auto-wrap off the cursor stays in the last column; do not rely on it.
  at_column_ = column + 1 < size_.columns ? column + 1 : -1;
}

void TerminalDisplay::DrawChanges() {
  for (int row = 0; row < size_.rows; ++row) {
    for (int column = 0; column < size_.columns; ++column) {
      std::size_t index = GridIndex(row, size_.columns, column);
      const TermCell& wanted = target_[index];
      if (shown_[index] == wanted) continue;
      if (cursor_shown_.value_or(true)) {
        out_ += "\x1b[?25l";  // no cursor flying over the picture while it is drawn
        cursor_shown_ = false;
      }
      if (row == at_row_ && at_column_ >= 0 && at_column_ < column &&
          column - at_column_ <= kGapFill) {
        std::size_t first = index - static_cast<std::size_t>(column - at_column_);
        bool same_pen = std::all_of(shown_.begin() + static_cast<std::ptrdiff_t>(first),
                                    shown_.begin() + static_cast<std::ptrdiff_t>(index),
                                    [&](const TermCell& cell) { return PenMatches(cell); });
        if (same_pen) {
          for (std::size_t gap = first; gap < index; ++gap) AppendUtf8(out_, shown_[gap].glyph);
          at_column_ = column;
        }
      }
      PutCell(row, column, wanted);
      shown_[index] = wanted;
    }
  }
}

void TerminalDisplay::DrawCursor(const Screen& screen) {
  bool visible = screen.cursor_visible && screen.mode == ScreenMode::kText;
  // A hidden cursor is placed too: when the program ends the terminal shows it
  // again, and the shell's prompt must come where the program left it.
  if (screen.mode == ScreenMode::kText) {
    int scale = screen.width == 40 ? 2 : 1;
    int row = std::clamp(screen.cursor_row, 1, kRows) - 1;
    int column = std::clamp(screen.cursor_column, 1, kMaxColumns / scale) - 1;
    MoveTo((size_.rows - kRows) / 2 + row, (size_.columns - kMaxColumns) / 2 + column * scale);
  }
  if (cursor_shown_ != visible) {
    out_ += visible ? "\x1b[?25h" : "\x1b[?25l";
    cursor_shown_ = visible;
  }
}

void TerminalDisplay::DrawNotice() {
  Forget();
  std::string text = "Please make the window at least 80x25; it is " +
                     std::to_string(size_.columns) + 'x' + std::to_string(size_.rows) + '.';
  if (static_cast<int>(text.size()) > size_.columns)
    text.resize(static_cast<std::size_t>(std::max(size_.columns, 0)));
  out_ += "\x1b[0m\x1b[H" + text + "\x1b[K\x1b[J";
  notice_shown_ = true;
}

}  // namespace vk
