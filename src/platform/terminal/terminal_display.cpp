#include "platform/terminal/terminal_display.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "console/cp437.hpp"
#include "console/vga_palette.hpp"
#include "platform/terminal/cell_glyphs.hpp"

namespace vk {
namespace {

using TermCell = TerminalDisplay::TermCell;

constexpr char32_t kUpperHalfBlock = U'\u2580';
constexpr char32_t kLowerHalfBlock = U'\u2584';
constexpr char32_t kFullBlock = U'\u2588';
// Marks a glyph of the terminal's line-drawing set: the mark, then the byte
// that draws it while the set is switched on. Beyond Unicode, so no
// character is taken for one.
constexpr char32_t kLineDrawing = 0x110000;

// A terminal colour: the kind in bits 24-26, then the index or the RGB value.
enum ColourKind : std::uint32_t {
  kSgr16 = 0,
  kIndex256 = 1u << 24,
  kRgb = 2u << 24,
  kDefaultColour = 3u << 24,  // the terminal's own
  kAnyColour = 4u << 24,      // cannot be seen: whatever the pen has
};
constexpr std::uint32_t kKindMask = 7u << 24;

enum AttributeBit : std::uint8_t { kBlink = 1, kBold = 2, kUnderline = 4, kReverse = 8 };
// An underline or reverse shows on a blank; blinking and brightness do not.
constexpr std::uint8_t kSeenOnBlank = kUnderline | kReverse;

struct AttributeCode {
  std::uint8_t bit;
  const char* on;
  const char* off;
};
constexpr AttributeCode kAttributeCodes[] = {
    {kBold, "1", "22"}, {kUnderline, "4", "24"}, {kBlink, "5", "25"}, {kReverse, "7", "27"}};

// Erasing leaves the cursor where it was, so the next change costs a move
// that writing the blanks would not (a cursor-forward of 3-5 bytes).
constexpr std::size_t kMoveAfterErase = 4;
// The character rep's template is formatted with, then replaced by the glyph.
constexpr int kRepeatPlaceholder = 1;

std::uint32_t PackRgb(Rgb rgb) {
  return kRgb | (std::uint32_t{rgb.r} << 16) | (std::uint32_t{rgb.g} << 8) | rgb.b;
}

int DistanceSquared(Rgb a, Rgb b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

int NearestTextColour(Rgb rgb) {
  int best = 0;
  for (int i = 1; i < 16; ++i) {
    if (DistanceSquared(rgb, TextPalette()[static_cast<std::size_t>(i)]) <
        DistanceSquared(rgb, TextPalette()[static_cast<std::size_t>(best)]))
      best = i;
  }
  return best;
}

// The graphics palette in 256 and in 16 colours, and the text colours in 256.
struct ColourTables {
  std::array<std::uint8_t, 256> vga_to_256{};
  std::array<std::uint8_t, 256> vga_to_16{};
  std::array<std::uint8_t, 16> text_to_256{};
};
const ColourTables& Tables() {
  static const ColourTables tables = [] {
    ColourTables result;
    for (std::size_t i = 0; i < 256; ++i) {
      result.vga_to_256[i] = static_cast<std::uint8_t>(Nearest256(VgaPalette()[i]));
      result.vga_to_16[i] = static_cast<std::uint8_t>(NearestTextColour(VgaPalette()[i]));
    }
    for (std::size_t i = 0; i < 16; ++i)
      result.text_to_256[i] = static_cast<std::uint8_t>(Nearest256(TextPalette()[i]));
    return result;
  }();
  return tables;
}

// Monochrome graphics: a pixel is lit unless it is about as dark as black.
bool Lit(std::uint8_t index) {
  const Rgb rgb = VgaPalette()[index];
  return rgb.r * 299 + rgb.g * 587 + rgb.b * 114 >= 48 * 1000;
}

// The PC numbers its colours blue=1, red=4; SGR numbers them red=1, blue=4.
constexpr std::array<std::uint32_t, 8> kSgrOfPcColour{0, 4, 2, 6, 1, 5, 3, 7};

void AppendColour(std::string& out, std::uint32_t colour, bool background) {
  const std::uint32_t value = colour & ~kKindMask;
  switch (colour & kKindMask) {
    case kSgr16: {
      const std::uint32_t base = value < 8 ? (background ? 40 : 30) : (background ? 100 : 90);
      out += std::to_string(base + kSgrOfPcColour[value % 8]);
      break;
    }
    case kIndex256:
      out += background ? "48;5;" : "38;5;";
      out += std::to_string(value);
      break;
    case kRgb:
      out += background ? "48;2;" : "38;2;";
      out += std::to_string(value >> 16) + ';' + std::to_string((value >> 8) & 0xFF) + ';' +
             std::to_string(value & 0xFF);
      break;
    default:
      out += background ? "49" : "39";
      break;
  }
}

// What of a cell can be seen: a blank shows its background (and an underline
// or reverse), a full block its foreground.
TermCell Seen(TermCell cell) {
  if (cell.glyph == U' ' && (cell.attributes & kSeenOnBlank) == 0) {
    cell.foreground = kAnyColour;
    cell.attributes = 0;
  } else if (cell.glyph == kFullBlock && (cell.attributes & kReverse) == 0) {
    cell.background = kAnyColour;
  }
  return cell;
}

bool IsPlainBlank(const TermCell& cell) {
  return cell.glyph == U' ' && cell.foreground == kAnyColour;
}

std::size_t Utf8Length(char32_t glyph) {
  return glyph < 0x80 ? 1 : glyph < 0x800 ? 2 : glyph < 0x10000 ? 3 : 4;
}

std::string CursorForward(int columns) {
  return columns == 1 ? std::string("\x1b[C") : "\x1b[" + std::to_string(columns) + 'C';
}

std::uint8_t PixelAt(const Screen& screen, int x, int y) {
  const std::size_t index = GridIndex(y, kGraphicsWidth, x);
  return index < screen.pixels.size() ? screen.pixels[index] : 0;
}

// The colour most of a 4x4 pixel block shows (the first one on a tie).
std::uint8_t BlockColour(const Screen& screen, int x0, int y0) {
  std::array<std::uint8_t, 16> colours{};
  std::array<int, 16> counts{};
  int kinds = 0;
  for (int y = y0; y < y0 + 4; ++y) {
    for (int x = x0; x < x0 + 4; ++x) {
      const std::uint8_t colour = PixelAt(screen, x, y);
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
  const std::uint8_t code = screen.cells[GridIndex(row, kMaxColumns, column)].code;
  const std::array<std::uint8_t, 8>& glyph = Glyph8x8(code);
  // A blank or a solid block: the pixels show it as well.
  const bool blank = std::all_of(glyph.begin(), glyph.end(), [](std::uint8_t r) { return r == 0; });
  const bool solid =
      std::all_of(glyph.begin(), glyph.end(), [](std::uint8_t r) { return r == 0xFF; });
  if (blank || solid) return std::nullopt;
  std::optional<std::uint8_t> on, off;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool lit = (glyph[static_cast<std::size_t>(y)] >> (7 - x)) & 1;
      const std::uint8_t colour = PixelAt(screen, column * 8 + x, row * 8 + y);
      std::optional<std::uint8_t>& expected = lit ? on : off;
      if (!expected) expected = colour;
      if (*expected != colour) return std::nullopt;
    }
  }
  return GlyphColours{*on, *off};
}

std::string_view EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

ColourDepth ColourDepthFromEnvironment(std::optional<ColourDepth> chosen,
                                       const Terminfo& terminal) {
  return ChooseColourDepth({chosen, EnvironmentValue("NO_COLOR"), EnvironmentValue("COLORTERM"),
                            terminal.Number("colors").value_or(0)});
}

TerminalDisplay::TerminalDisplay(Writer writer, TerminalSize size, ColourDepth depth,
                                 const Terminfo& terminal, GlyphSet glyphs)
    : writer_(std::move(writer)), depth_(depth), glyphs_(glyphs) {
  const std::optional<std::string_view> pairs = terminal.String("acsc");
  const std::optional<std::string_view> on = terminal.String("smacs");
  const std::optional<std::string_view> off = terminal.String("rmacs");
  if (glyphs_ == GlyphSet::kAscii && pairs && on && off) {
    for (std::size_t i = 0; i + 1 < pairs->size(); i += 2) {
      const auto letter = static_cast<unsigned char>((*pairs)[i]);
      const char drawn = (*pairs)[i + 1];
      if (letter < line_drawing_.size() && drawn > ' ' && drawn <= '~')
        line_drawing_[letter] = drawn;
    }
    line_drawing_on_ = *on;
    line_drawing_off_ = *off;
    line_drawing_enable_ = terminal.String("enacs").value_or("");
  }
  // Erasing is only of use where it fills with the background colour.
  std::vector<std::string_view> names{"rep"};
  if (terminal.Flag("bce")) names.insert(names.end(), {"el", "ech"});
  for (std::string_view name : names) {
    if (std::optional<std::string_view> value = terminal.String(name))
      paint_strings_.strings.emplace(name, *value);
  }
  // Only the form of rep that sends the character and then repeats it will do:
  // the character goes out as UTF-8 in front of the repeat.
  const std::optional<std::string> repeat = paint_strings_.Format("rep", kRepeatPlaceholder, 2);
  if (!repeat || repeat->size() < 2 || (*repeat)[0] != static_cast<char>(kRepeatPlaceholder))
    paint_strings_.strings.erase("rep");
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
  if (line_drawing_shown_) {
    out_ += line_drawing_off_;
    line_drawing_shown_ = false;
  }
  if (!out_.empty() && !line_drawing_enabled_ && !line_drawing_enable_.empty()) {
    out_.insert(0, line_drawing_enable_);
    line_drawing_enabled_ = true;
  }
  if (!out_.empty()) writer_(out_);
  const int below_row = notice_shown_ ? 1 : area_from_.rows + PictureTop() + kRows;
  TellBelow("\x1b[" + std::to_string(below_row) + ";1H\x1b[0m\r\n");
}

void TerminalDisplay::TellBelow(std::string bytes) {
  if (bytes == below_) return;
  below_ = std::move(bytes);
  if (below_listener_) below_listener_(below_);
}

void TerminalDisplay::Bell() {
  if (bell_rung_) return;
  writer_("\a");
  bell_rung_ = true;
}

void TerminalDisplay::LeaveBelow() {
  out_.clear();
  // Under the notice the picture is not there: the line below the notice.
  if (notice_shown_)
    out_ += "\x1b[H";
  else
    MoveTo(PictureTop() + kRows - 1, 0);
  // Plain colours first: a line scrolled in takes the colours in force.
  out_ += "\x1b[0m\r\n";
  pen_.reset();
  at_row_ = at_column_ = -1;
  writer_(out_);
  TellBelow("");
}

void TerminalDisplay::Resize(TerminalSize size) {
  size_ = {std::max(size.rows, 0), std::max(size.columns, 0)};
  area_ = {std::min(size_.rows, kMaxAreaRows), std::min(size_.columns, kMaxAreaColumns)};
  // Placed so that the picture stands where it would in the whole terminal.
  area_from_ = {(size_.rows - kRows) / 2 - (area_.rows - kRows) / 2,
                (size_.columns - kMaxColumns) / 2 - (area_.columns - kMaxColumns) / 2};
  // New buffers, so that a smaller terminal gives the memory of a larger one back.
  const std::size_t cells = GridIndex(area_.rows, area_.columns, 0);
  std::vector<TermCell>(cells).swap(shown_);
  std::vector<TermCell>(cells).swap(target_);
  std::string().swap(out_);
  erase_by_count_.assign(static_cast<std::size_t>(area_.columns) + 1, std::string());
  repeat_by_count_.assign(static_cast<std::size_t>(area_.columns) + 1, std::string());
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
  const auto index = static_cast<std::size_t>(colour & 0x0F);
  switch (depth_) {
    case ColourDepth::kTrueColour:
      return PackRgb(TextPalette()[index]);
    case ColourDepth::k256:
      return kIndex256 | Tables().text_to_256[index];
    case ColourDepth::kSixteen:
      return kSgr16 | static_cast<std::uint32_t>(index);
    case ColourDepth::kMono:
      break;
  }
  return kDefaultColour;
}

std::uint32_t TerminalDisplay::PixelColour(std::uint8_t index) const {
  switch (depth_) {
    case ColourDepth::kTrueColour:
      return PackRgb(VgaPalette()[index]);
    case ColourDepth::k256:
      return kIndex256 | Tables().vga_to_256[index];
    case ColourDepth::kSixteen:
      return kSgr16 | Tables().vga_to_16[index];
    case ColourDepth::kMono:
      break;
  }
  return kDefaultColour;
}

char32_t TerminalDisplay::Narrow(char32_t glyph) const {
  if (glyphs_ == GlyphSet::kUnicode || glyph < 0x80) return glyph;
  const auto letter = static_cast<unsigned char>(AcsLetter(glyph));
  if (letter != 0 && line_drawing_[letter] != 0)
    return kLineDrawing | static_cast<unsigned char>(line_drawing_[letter]);
  const int code = UnicodeToCp437(glyph);
  return static_cast<unsigned char>(code >= 0 ? Cp437ToAscii(static_cast<std::uint8_t>(code))
                                              : '?');
}

void TerminalDisplay::AppendGlyph(char32_t glyph) {
  const bool line_drawing = (glyph & kLineDrawing) != 0;
  if (line_drawing != line_drawing_shown_) {
    out_ += line_drawing ? line_drawing_on_ : line_drawing_off_;
    line_drawing_shown_ = line_drawing;
  }
  if (line_drawing)
    out_ += static_cast<char>(glyph & 0x7F);
  else
    AppendUtf8(out_, glyph);
}

TermCell TerminalDisplay::TextCell(char32_t glyph, std::uint8_t attribute) const {
  if (glyphs_ == GlyphSet::kAscii && glyph == kFullBlock) {
    // A blank of the block's colour, which no ASCII character draws.
    if (depth_ == ColourDepth::kMono) return TextCell(U' ', static_cast<std::uint8_t>(0x70));
    return Seen({U' ', kDefaultColour, TextColour(attribute & 0x0F), 0});
  }
  glyph = Narrow(glyph);
  if (depth_ != ColourDepth::kMono) {
    return Seen({glyph, TextColour(attribute & 0x0F), TextColour((attribute >> 4) & 0x07),
                 static_cast<std::uint8_t>((attribute & 0x80) != 0 ? kBlink : 0)});
  }
  const MonoLook look = MonoLookOf(attribute);
  std::uint8_t attributes = 0;
  if (look.bright) attributes |= kBold;
  if (look.underline) attributes |= kUnderline;
  if (look.reverse) attributes |= kReverse;
  if (look.blink) attributes |= kBlink;
  return Seen({look.hidden ? U' ' : glyph, kDefaultColour, kDefaultColour, attributes});
}

TermCell TerminalDisplay::PixelPair(std::uint8_t upper, std::uint8_t lower) const {
  if (glyphs_ == GlyphSet::kAscii) {
    // No half blocks: the upper pixel's colour fills the cell.
    if (depth_ == ColourDepth::kMono)
      return Seen({U' ', kDefaultColour, kDefaultColour,
                   static_cast<std::uint8_t>(Lit(upper) ? kReverse : 0)});
    return Seen({U' ', kDefaultColour, PixelColour(upper), 0});
  }
  if (depth_ == ColourDepth::kMono) {
    const bool top = Lit(upper), bottom = Lit(lower);
    const char32_t glyph = top && bottom ? kFullBlock
                           : top         ? kUpperHalfBlock
                           : bottom      ? kLowerHalfBlock
                                         : U' ';
    return Seen({glyph, kDefaultColour, kDefaultColour, 0});
  }
  const std::uint32_t top = PixelColour(upper), bottom = PixelColour(lower);
  return Seen({top == bottom ? U' ' : kUpperHalfBlock, top, bottom, 0});
}

TermCell TerminalDisplay::GraphicsGlyph(char32_t glyph, std::uint8_t foreground,
                                        std::uint8_t background) const {
  if (depth_ == ColourDepth::kMono) {
    const bool reverse = !Lit(foreground) && Lit(background);
    return Seen(
        {glyph, kDefaultColour, kDefaultColour, static_cast<std::uint8_t>(reverse ? kReverse : 0)});
  }
  if (glyphs_ == GlyphSet::kAscii && glyph == kFullBlock)
    return Seen({U' ', kDefaultColour, PixelColour(foreground), 0});
  return Seen({Narrow(glyph), PixelColour(foreground), PixelColour(background), 0});
}

void TerminalDisplay::Compose(const Screen& screen) {
  // The border may be any of the sixteen colours, not only a background one.
  const TermCell border = depth_ == ColourDepth::kMono
                              ? Seen({U' ', kDefaultColour, kDefaultColour, 0})
                              : Seen({U' ', TextColour(7), TextColour(screen.border), 0});
  std::fill(target_.begin(), target_.end(), border);
  if (screen.mode == ScreenMode::kGraphics)
    ComposeGraphics(screen, PictureTop(), PictureLeft());
  else
    ComposeText(screen, PictureTop(), PictureLeft());
}

void TerminalDisplay::ComposeText(const Screen& screen, int top, int left) {
  const int scale = screen.width == 40 ? 2 : 1;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kMaxColumns / scale; ++column) {
      const Cell cell = screen.At(row + 1, column + 1);
      Target(top + row, left + column * scale) = TextCell(CellGlyph(cell.code), cell.attr);
      if (scale == 2)
        Target(top + row, left + column * 2 + 1) = TextCell(RightHalfGlyph(cell.code), cell.attr);
    }
  }
}

void TerminalDisplay::ComposeGraphics(const Screen& screen, int top, int left) {
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kMaxColumns / 2; ++column) {
      if (auto printed = PrintedGlyph(screen, row, column)) {
        const std::uint8_t code = screen.cells[GridIndex(row, kMaxColumns, column)].code;
        Target(top + row, left + column * 2) =
            GraphicsGlyph(CellGlyph(code), printed->foreground, printed->background);
        Target(top + row, left + column * 2 + 1) =
            GraphicsGlyph(RightHalfGlyph(code), printed->foreground, printed->background);
        continue;
      }
      for (int half = 0; half < 2; ++half) {
        const int x = column * 8 + half * 4, y = row * 8;
        Target(top + row, left + column * 2 + half) =
            PixelPair(BlockColour(screen, x, y), BlockColour(screen, x, y + 4));
      }
    }
  }
}

bool TerminalDisplay::PenFits(const TermCell& cell) const {
  if (!pen_) return false;
  if (cell.foreground != kAnyColour && pen_->foreground != cell.foreground) return false;
  if (cell.background != kAnyColour && pen_->background != cell.background) return false;
  if (IsPlainBlank(cell)) return (pen_->attributes & kSeenOnBlank) == 0;
  return pen_->attributes == cell.attributes;
}

void TerminalDisplay::SetPen(const TermCell& cell) {
  if (PenFits(cell)) return;
  const Pen from = pen_.value_or(Pen{kDefaultColour, kDefaultColour, 0});
  Pen next;
  next.foreground = cell.foreground == kAnyColour ? from.foreground : cell.foreground;
  next.background = cell.background == kAnyColour ? from.background : cell.background;
  next.attributes = IsPlainBlank(cell) ? from.attributes & ~kSeenOnBlank : cell.attributes;
  out_ += "\x1b[";
  auto separate = [&] {
    if (out_.back() != '[') out_ += ';';
  };
  if (!pen_) out_ += '0';  // from the terminal's own colours, whatever was set before
  for (const AttributeCode& code : kAttributeCodes) {
    if (((from.attributes ^ next.attributes) & code.bit) == 0) continue;
    separate();
    out_ += (next.attributes & code.bit) != 0 ? code.on : code.off;
  }
  if (from.foreground != next.foreground) {
    separate();
    AppendColour(out_, next.foreground, false);
  }
  if (from.background != next.background) {
    separate();
    AppendColour(out_, next.background, true);
  }
  out_ += 'm';
  pen_ = next;
}

// Rewrites the unchanged cells between the cursor and `column` when they take
// the pen as it is and cost no more than a cursor move.
bool TerminalDisplay::FillGap(int row, int column) {
  const std::size_t first = GridIndex(row, area_.columns, at_column_);
  const std::size_t end = GridIndex(row, area_.columns, column);
  std::size_t bytes = 0;
  for (std::size_t i = first; i < end; ++i) {
    if (shown_[i].glyph == 0 || (shown_[i].glyph & kLineDrawing) != 0 || !PenFits(shown_[i]))
      return false;
    bytes += Utf8Length(shown_[i].glyph);
  }
  if (bytes > CursorForward(column - at_column_).size()) return false;
  for (std::size_t i = first; i < end; ++i) AppendGlyph(shown_[i].glyph);
  at_column_ = column;
  return true;
}

void TerminalDisplay::MoveTo(int row, int column) {
  if (row == at_row_ && column == at_column_) return;
  const bool forward = row == at_row_ && at_column_ >= 0 && column > at_column_;
  if (forward && FillGap(row, column)) return;
  std::string move = "\x1b[" + std::to_string(area_from_.rows + row + 1) + ';' +
                     std::to_string(area_from_.columns + column + 1) + 'H';
  auto consider = [&move](std::string other) {
    if (other.size() < move.size()) move = std::move(other);
  };
  if (forward) consider(CursorForward(column - at_column_));
  const int terminal_column = area_from_.columns + column;
  if (row == at_row_ && row >= 0)
    consider(terminal_column == 0 ? "\r" : "\r" + CursorForward(terminal_column));
  // Down one row: never from the terminal's last row, so it never scrolls.
  if (row == at_row_ + 1 && at_row_ >= 0)
    consider(terminal_column == 0 ? "\r\n" : "\r\n" + CursorForward(terminal_column));
  out_ += move;
  at_row_ = row;
  at_column_ = column;
}

void TerminalDisplay::Advance(int column, int cells) {
  // With auto-wrap off the cursor stays in the terminal's last column; the
  // area's last one may not be that: do not rely on either.
  at_column_ = column + cells < area_.columns ? column + cells : -1;
}

void TerminalDisplay::PutCell(int row, int column, const TermCell& cell) {
  MoveTo(row, column);
  SetPen(cell);
  AppendGlyph(cell.glyph);
  shown_[GridIndex(row, area_.columns, column)] = cell;
  Advance(column, 1);
}

const std::string& TerminalDisplay::EraseCharacters(int count) {
  std::string& formatted = erase_by_count_[static_cast<std::size_t>(count)];
  if (formatted.empty()) formatted = paint_strings_.Format("ech", count).value_or("");
  return formatted;
}

const std::string& TerminalDisplay::RepeatTail(int count) {
  std::string& formatted = repeat_by_count_[static_cast<std::size_t>(count)];
  if (formatted.empty()) {
    if (std::optional<std::string> repeat = paint_strings_.Format("rep", kRepeatPlaceholder, count))
      formatted = repeat->substr(1);
  }
  return formatted;
}

// Blanks from `column` to `last_changed` (all alike up to `stretch_end`) by
// erasing, when that is shorter.
bool TerminalDisplay::TryErase(int row, int column, int stretch_end, int last_changed) {
  const TermCell wanted = target_[GridIndex(row, area_.columns, column)];
  if (!IsPlainBlank(wanted)) return false;
  const auto count = static_cast<std::size_t>(last_changed + 1 - column);
  std::string erase;
  int erased_end = 0;
  const std::optional<std::string_view> erase_line = paint_strings_.String("el");
  if (stretch_end == area_.columns && erase_line && erase_line->size() < count) {
    erase = *erase_line;
    erased_end = area_.columns;
  } else if (const std::string& characters = EraseCharacters(static_cast<int>(count));
             !characters.empty() && characters.size() + kMoveAfterErase < count) {
    erase = characters;
    erased_end = last_changed + 1;
  } else {
    return false;
  }
  MoveTo(row, column);
  SetPen(wanted);
  out_ += erase;
  std::fill(shown_.begin() + static_cast<std::ptrdiff_t>(GridIndex(row, area_.columns, column)),
            shown_.begin() + static_cast<std::ptrdiff_t>(GridIndex(row, area_.columns, erased_end)),
            wanted);
  return true;
}

// Cells `column` to `last_changed`, all alike, as the glyph and a repeat.
// Only an ASCII glyph is repeated: terminals that take the repeat after an
// ASCII character but drop it after a multi-byte one (tmux, mosh) are often
// run under TERM=xterm-256color, and a dropped repeat shifts the rest of the row.
bool TerminalDisplay::TryRepeat(int row, int column, int last_changed) {
  const int count = last_changed + 1 - column;
  if (count < 3) return false;
  const TermCell wanted = target_[GridIndex(row, area_.columns, column)];
  if (wanted.glyph < U' ' || wanted.glyph > U'~') return false;
  const std::string& repeat = RepeatTail(count);
  if (repeat.empty() ||
      repeat.size() >= Utf8Length(wanted.glyph) * static_cast<std::size_t>(count - 1))
    return false;
  MoveTo(row, column);
  SetPen(wanted);
  AppendGlyph(wanted.glyph);
  out_ += repeat;
  std::fill(
      shown_.begin() + static_cast<std::ptrdiff_t>(GridIndex(row, area_.columns, column)),
      shown_.begin() + static_cast<std::ptrdiff_t>(GridIndex(row, area_.columns, last_changed + 1)),
      wanted);
  Advance(column, count);
  return true;
}

void TerminalDisplay::DrawRow(int row) {
  const std::size_t base = GridIndex(row, area_.columns, 0);
  for (int column = 0; column < area_.columns;) {
    const std::size_t index = base + static_cast<std::size_t>(column);
    if (shown_[index] == target_[index]) {
      ++column;
      continue;
    }
    if (cursor_shown_.value_or(true)) {
      out_ += "\x1b[?25l";  // no cursor flying over the picture while it is drawn
      cursor_shown_ = false;
    }
    // The stretch of cells that look like this one, and the last of them to change.
    const TermCell wanted = target_[index];
    int end = column + 1, last_changed = column;
    for (; end < area_.columns && target_[base + static_cast<std::size_t>(end)] == wanted; ++end)
      if (shown_[base + static_cast<std::size_t>(end)] != wanted) last_changed = end;
    if (TryErase(row, column, end, last_changed) || TryRepeat(row, column, last_changed)) {
      column = last_changed + 1;
      continue;
    }
    for (; column <= last_changed; ++column)
      if (shown_[base + static_cast<std::size_t>(column)] != wanted) PutCell(row, column, wanted);
  }
}

void TerminalDisplay::DrawChanges() {
  for (int row = 0; row < area_.rows; ++row) DrawRow(row);
}

void TerminalDisplay::DrawCursor(const Screen& screen) {
  const bool visible = screen.cursor_visible && screen.mode == ScreenMode::kText;
  // A hidden cursor is placed too: when the program ends the terminal shows it
  // again, and the shell's prompt must come where the program left it.
  if (screen.mode == ScreenMode::kText) {
    const int scale = screen.width == 40 ? 2 : 1;
    const int row = std::clamp(screen.cursor_row, 1, kRows) - 1;
    const int column = std::clamp(screen.cursor_column, 1, kMaxColumns / scale) - 1;
    MoveTo(PictureTop() + row, PictureLeft() + column * scale);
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
    text.resize(static_cast<std::size_t>(size_.columns));
  out_ += "\x1b[0m\x1b[H" + text + "\x1b[K\x1b[J";
  notice_shown_ = true;
}

}  // namespace vk
