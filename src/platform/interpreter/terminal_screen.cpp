#include "platform/interpreter/terminal_screen.hpp"

#include <vterm.h>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "console/console.hpp"
#include "console/cp437.hpp"
#include "console/draw.hpp"
#include "console/key_table.hpp"
#include "console/keys.hpp"
#include "console/vga_palette.hpp"
#include "platform/interpreter/output_feed.hpp"
#include "platform/terminal/key_decoder.hpp"

namespace vk {

namespace {

// Terminal colour numbers run black, red, green, yellow, blue, magenta, cyan,
// white; the PC's run black, blue, green, cyan, red, magenta, brown, white.
// The table maps either way.
constexpr std::array<int, 16> kAnsiVga = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// Codes the console treats as controls cannot stand in a cell when printed;
// the child's character is shown by its nearest printable look-alike.
std::uint8_t PrintableCode(int code) {
  switch (code) {
    case 7:
      return 249;  // bullet
    case 8:
      return 219;  // inverse bullet
    case 9:
      return 'o';  // circle
    case 10:
      return 219;  // inverse circle
    case 13:
      return 14;  // note
    case 28:
      return 192;  // right angle
    case 29:
      return '-';  // left-right arrow
    case 30:
      return '^';
    case 31:
      return 'v';
    case 11:
    case 12:
      return '?';
    default:
      return static_cast<std::uint8_t>(code);
  }
}

std::uint8_t CellCode(const VTermScreenCell& cell) {
  const std::uint32_t ch = cell.chars[0];
  // Empty, or the right half of a wide character.
  if (ch == 0 || ch == std::numeric_limits<std::uint32_t>::max()) return ' ';
  const int code = UnicodeToCp437(static_cast<char32_t>(ch));
  if (code < 0 || cell.width > 1) return '?';
  return PrintableCode(code);
}

// Where a cell of the emulator's screen is kept, row by row.
std::size_t CellIndex(int row, int column, int columns) {
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
         static_cast<std::size_t>(column);
}

bool SameColour(const VTermColor& a, const VTermColor& b) {
  if (a.type != b.type) return false;
  if (VTERM_COLOR_IS_INDEXED(&a)) return a.indexed.idx == b.indexed.idx;
  return a.rgb.red == b.rgb.red && a.rgb.green == b.rgb.green && a.rgb.blue == b.rgb.blue;
}

// Whether two cells look the same on the console. Double-width and
// double-height lines are not shown as such, so those marks do not count.
bool SameLook(const VTermScreenCell& a, const VTermScreenCell& b) {
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL; ++i) {
    if (a.chars[i] != b.chars[i]) return false;
    if (a.chars[i] == 0) break;
  }
  return a.width == b.width && a.attrs.bold == b.attrs.bold &&
         a.attrs.underline == b.attrs.underline && a.attrs.italic == b.attrs.italic &&
         a.attrs.blink == b.attrs.blink && a.attrs.reverse == b.attrs.reverse &&
         a.attrs.strike == b.attrs.strike && a.attrs.font == b.attrs.font &&
         SameColour(a.fg, b.fg) && SameColour(a.bg, b.bg);
}

int NearestTextColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  int best = 0;
  long best_distance = std::numeric_limits<long>::max();
  for (int colour = 0; colour < 16; ++colour) {
    const Rgb& rgb = TextPalette()[static_cast<std::size_t>(colour)];
    const long dr = rgb.r - red, dg = rgb.g - green, db = rgb.b - blue;
    const long distance = dr * dr + dg * dg + db * db;
    if (distance < best_distance) {
      best = colour;
      best_distance = distance;
    }
  }
  return best;
}

int VgaColour(VTermScreen* screen, VTermColor colour) {
  if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx < 16) {
    return kAnsiVga[colour.indexed.idx];
  }
  vterm_screen_convert_color_to_rgb(screen, &colour);
  return NearestTextColour(colour.rgb.red, colour.rgb.green, colour.rgb.blue);
}

// The console colours of a cell: the action's colours stand for the
// terminal's defaults, and reverse video swaps them.
std::pair<int, int> ConsoleColours(VTermScreen* screen, const VTermScreenCell& cell,
                                   int start_foreground, int start_background) {
  int foreground =
      VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) ? start_foreground & 0x0F : VgaColour(screen, cell.fg);
  int background =
      VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) ? start_background : VgaColour(screen, cell.bg);
  if (cell.attrs.reverse != 0) std::swap(foreground, background);
  const bool default_blink = start_foreground >= 16;
  const bool blink = cell.attrs.blink != 0 || (VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) &&
                                               cell.attrs.reverse == 0 && default_blink);
  if (blink) foreground += 16;
  return {foreground, background};
}

std::string Sgr(std::uint8_t attribute) {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  std::string sgr = "\x1b[0;38;5;" + std::to_string(kAnsiVga[foreground]) + ";48;5;" +
                    std::to_string(kAnsiVga[background]);
  if ((attribute & 0x80) != 0) sgr += ";5";
  return sgr + "m";
}

std::string CursorTo(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// The keys libvterm knows by name; the rest are characters, with Alt.
struct VtermKeyName {
  PcKeyId pc_key;
  VTermKey key;
};
constexpr VtermKeyName kVtermKeys[] = {
    {PcKeyId::kUp, VTERM_KEY_UP},
    {PcKeyId::kDown, VTERM_KEY_DOWN},
    {PcKeyId::kLeft, VTERM_KEY_LEFT},
    {PcKeyId::kRight, VTERM_KEY_RIGHT},
    {PcKeyId::kHome, VTERM_KEY_HOME},
    {PcKeyId::kEnd, VTERM_KEY_END},
    {PcKeyId::kPgUp, VTERM_KEY_PAGEUP},
    {PcKeyId::kPgDn, VTERM_KEY_PAGEDOWN},
    {PcKeyId::kIns, VTERM_KEY_INS},
    {PcKeyId::kDel, VTERM_KEY_DEL},
    {PcKeyId::kTab, VTERM_KEY_TAB},
    {PcKeyId::kEnter, VTERM_KEY_ENTER},
    {PcKeyId::kBackspace, VTERM_KEY_BACKSPACE},
    {PcKeyId::kEsc, VTERM_KEY_ESCAPE},
};

std::optional<VTermKey> VtermKey(PcKeyId pc_key) {
  for (const VtermKeyName& key : kVtermKeys)
    if (key.pc_key == pc_key) return key.key;
  for (std::size_t i = 0; i < kFunctionKeys.size(); ++i)
    if (kFunctionKeys[i] == pc_key) return static_cast<VTermKey>(VTERM_KEY_FUNCTION(i + 1));
  return std::nullopt;
}

VTermModifier VtermModifier(KeyModifier modifier) {
  switch (modifier) {
    case KeyModifier::kShift:
      return VTERM_MOD_SHIFT;
    case KeyModifier::kCtrl:
      return VTERM_MOD_CTRL;
    case KeyModifier::kAlt:
      return VTERM_MOD_ALT;
    case KeyModifier::kNone:
      break;
  }
  return VTERM_MOD_NONE;
}

// xterm's modifier parameter: 1 + Shift 1, Alt 2, Ctrl 4.
int XtermModifier(KeyModifier modifier) {
  constexpr int kParameters[] = {1, 2, 5, 3};
  return kParameters[static_cast<std::size_t>(modifier)];
}

}  // namespace

struct TerminalScreen::ShownCell {
  VTermScreenCell cell{};
};

struct TerminalCallbacks {
  static int Damage(VTermRect rect, void* self) {
    static_cast<TerminalScreen*>(self)->MarkDamaged(rect.start_row, rect.end_row, rect.start_col,
                                                    rect.end_col);
    return 1;
  }
  // A scroll moved cells of the emulator's screen. The console's cells are
  // not moved along: the destination is drawn again from the emulator.
  static int MoveRect(VTermRect dest, VTermRect /*src*/, void* self) { return Damage(dest, self); }
  static int TermProp(VTermProp prop, VTermValue* value, void* self) {
    if (prop == VTERM_PROP_CURSORVISIBLE) {
      static_cast<TerminalScreen*>(self)->console_.ShowCursor(value->boolean != 0);
    }
    return 1;
  }
  static void Output(const char* bytes, std::size_t length, void* self) {
    static_cast<TerminalScreen*>(self)->to_child_(std::string_view(bytes, length));
  }
};

namespace {

constexpr VTermScreenCallbacks kScreenCallbacks = {
    .damage = TerminalCallbacks::Damage,
    .moverect = nullptr,
    .movecursor = nullptr,
    .settermprop = TerminalCallbacks::TermProp,
    .bell = nullptr,
    .resize = nullptr,
    .sb_pushline = nullptr,
    .sb_popline = nullptr,
};

// With damage merged, scrolls are reported as moves at the flush.
constexpr VTermScreenCallbacks MergedScreenCallbacks() {
  VTermScreenCallbacks callbacks = kScreenCallbacks;
  callbacks.moverect = TerminalCallbacks::MoveRect;
  return callbacks;
}
const VTermScreenCallbacks kMergedScreenCallbacks = MergedScreenCallbacks();

// The line attributes of a row, none for a row the emulator does not have.
VTermLineInfo LineInfo(VTerm* vterm, int row) {
  int rows = 0, columns = 0;
  vterm_get_size(vterm, &rows, &columns);
  if (row < 0 || row >= rows) return {};
  return *vterm_state_get_lineinfo(vterm_obtain_state(vterm), row);
}

EmulatorCursor CursorOf(VTerm* vterm, int rows) {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm), &position);
  EmulatorCursor cursor{position.row, position.col, true};
  for (int row = 0; row < rows; ++row) {
    const VTermLineInfo info = LineInfo(vterm, row);
    if (info.doublewidth != 0 || info.doubleheight != 0) cursor.single_width_lines = false;
  }
  return cursor;
}

}  // namespace

TerminalScreen::TerminalScreen(Console& console, Writer to_child, Emulation emulation)
    : console_(console),
      to_child_(std::move(to_child)),
      rows_(kRows),
      columns_(console.TextWidth()),
      start_foreground_(console.Foreground()),
      start_background_(console.Background()),
      start_cursor_visible_(console.GetScreen().cursor_visible),
      damage_(static_cast<std::size_t>(kRows), {0, 0}) {
  vterm_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vterm_, 1);
  vterm_output_set_callback(vterm_, TerminalCallbacks::Output, this);
  VTermState* state = vterm_obtain_state(vterm_);
  vterm_state_set_bold_highbright(state, 1);
  screen_ = vterm_obtain_screen(vterm_);
  // Pagers and editors draw on the alternate screen and leave the picture
  // under them as it was.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
  Preload();
  if (emulation == Emulation::kUnchanged) {
    vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
    return;
  }
  vterm_screen_set_damage_merge(screen_, VTERM_DAMAGE_SCROLL);
  vterm_screen_set_callbacks(screen_, &kMergedScreenCallbacks, this);
  feed_ = std::make_unique<OutputFeed>(
      rows_, columns_,
      [this](std::string_view bytes) { vterm_input_write(vterm_, bytes.data(), bytes.size()); },
      [this] { return CursorOf(vterm_, rows_); });
}

TerminalScreen::~TerminalScreen() {
  vterm_free(vterm_);
}

void TerminalScreen::Preload() {
  const Screen& screen = console_.GetScreen();
  std::string setup;
  for (int row = 1; row <= rows_; ++row) {
    setup += CursorTo(row, 1);
    int last_attribute = -1;
    for (int column = 1; column <= columns_; ++column) {
      const Cell cell = screen.At(row, column);
      if (cell.attr != last_attribute) {
        setup += Sgr(cell.attr);
        last_attribute = cell.attr;
      }
      AppendUtf8(setup, Cp437ToUnicode(cell.code));
    }
  }
  setup += "\x1b[0m" + CursorTo(console_.CursorRow(), console_.CursorColumn());
  vterm_input_write(vterm_, setup.data(), setup.size());
  vterm_screen_flush_damage(screen_);
  shown_.resize(CellIndex(rows_, 0, columns_));
  for (int row = 0; row < rows_; ++row) {
    for (int column = 0; column < columns_; ++column) {
      vterm_screen_get_cell(screen_, VTermPos{row, column},
                            &shown_[CellIndex(row, column, columns_)].cell);
    }
  }
}

void TerminalScreen::Feed(std::string_view bytes) {
  if (feed_) {
    feed_->Feed(bytes);
  } else {
    vterm_input_write(vterm_, bytes.data(), bytes.size());
  }
}

void TerminalScreen::MarkDamaged(int start_row, int end_row, int start_column, int end_column) {
  for (int row = start_row; row < end_row && row < rows_; ++row) {
    auto& [first, end] = damage_[static_cast<std::size_t>(row)];
    if (first == end) {
      first = start_column;
      end = end_column;
    } else {
      first = std::min(first, start_column);
      end = std::max(end, end_column);
    }
  }
}

// Draws the cells of the range that differ from what was last drawn there,
// in runs of one colour. A damaged cell whose content is unchanged is left
// as the console shows it, so merged damage draws what per-cell damage would.
// A double-width line shows its half of the cells; the console's other half
// stays blank, whatever the emulator keeps there.
void TerminalScreen::DrawRow(int row, int first_column, int end_column) {
  const bool double_width = LineInfo(vterm_, row).doublewidth != 0;
  const int half = columns_ / 2;
  if (double_width) end_column = columns_;
  std::string run;
  int run_column = first_column;
  int run_foreground = -1, run_background = -1;
  auto flush_run = [&] {
    if (run.empty()) return;
    console_.SetColours(run_foreground, run_background);
    draw::PrintAt(console_, row + 1, run_column + 1, run);
    run.clear();
    run_foreground = -1;
  };
  for (int column = first_column; column < end_column && column < columns_; ++column) {
    VTermScreenCell cell{};
    if (double_width && column >= half) {
      cell.width = 1;
      cell.fg.type = VTERM_COLOR_DEFAULT_FG;
      cell.bg.type = VTERM_COLOR_DEFAULT_BG;
    } else {
      vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
    }
    VTermScreenCell& shown = shown_[CellIndex(row, column, columns_)].cell;
    if (SameLook(cell, shown)) {
      flush_run();
      continue;
    }
    shown = cell;
    const auto [foreground, background] =
        ConsoleColours(screen_, cell, start_foreground_, start_background_);
    if (foreground != run_foreground || background != run_background) {
      flush_run();
      run_column = column;
      run_foreground = foreground;
      run_background = background;
    }
    run += static_cast<char>(CellCode(cell));
  }
  flush_run();
}

void TerminalScreen::Present() {
  if (feed_) feed_->Flush();
  vterm_screen_flush_damage(screen_);
  bool drawn = false;
  for (int row = 0; row < rows_; ++row) {
    auto& [first, end] = damage_[static_cast<std::size_t>(row)];
    if (first == end) continue;
    DrawRow(row, first, end);
    first = end = 0;
    drawn = true;
  }
  if (drawn) console_.SetColours(start_foreground_, start_background_);
  VTermPos cursor{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &cursor);
  console_.MoveCursor(cursor.row + 1, std::min(cursor.col, columns_ - 1) + 1);
}

// Keys go as xterm sends them; keys that xterm would send as another key's
// bytes (Ctrl+Backspace, Ctrl and Alt on the keypad's own keys) go in the
// CSI u form that tells them apart, so every key text reaches the child as
// itself. Ctrl+Break is the interrupt character, Ctrl+C, as the PC treats it.
void TerminalScreen::SendKey(const std::string& key) {
  if (!IsExtendedKey(key)) {
    for (char ch : key) SendCharacter(static_cast<unsigned char>(ch));
    return;
  }
  const KeyPress press = FindKeyPress(key);
  if (!press) return;  // no key of the PC keyboard: nothing to send
  const PcKeyId id = press.key->id;
  if (id == PcKeyId::kBreak || (id == PcKeyId::kDigit2 && press.modifier == KeyModifier::kCtrl)) {
    // Ctrl+Break, Ctrl+@: one control byte
    const char byte = id == PcKeyId::kBreak ? '\x03' : '\0';
    to_child_(std::string_view(&byte, 1));
  } else if (const std::optional<VTermKey> named = VtermKey(id)) {
    vterm_keyboard_key(vterm_, *named, VtermModifier(press.modifier));
  } else if (press.key->keypad) {
    const int parameter = XtermModifier(press.modifier);
    const std::string sequence =
        id == PcKeyId::kPad5
            ? (parameter == 1 ? "\x1b[E" : "\x1b[1;" + std::to_string(parameter) + "E")
            : "\x1b[" + std::to_string(KeypadCsiUCode(id)) + ";" + std::to_string(parameter) + "u";
    to_child_(sequence);
  } else {  // Alt with a typewriter key
    const auto plain = press.key->Code(KeyModifier::kNone).character;
    vterm_keyboard_unichar(vterm_, plain, VtermModifier(press.modifier));
  }
}

void TerminalScreen::SendCharacter(unsigned char code) {
  switch (code) {
    case kEnter:
      return vterm_keyboard_key(vterm_, VTERM_KEY_ENTER, VTERM_MOD_NONE);
    case kBackspace:
      return vterm_keyboard_key(vterm_, VTERM_KEY_BACKSPACE, VTERM_MOD_NONE);
    case kTab:
      return vterm_keyboard_key(vterm_, VTERM_KEY_TAB, VTERM_MOD_NONE);
    case kEsc:
      return vterm_keyboard_key(vterm_, VTERM_KEY_ESCAPE, VTERM_MOD_NONE);
    case 127:  // Ctrl+Backspace
      return vterm_keyboard_key(vterm_, VTERM_KEY_BACKSPACE, VTERM_MOD_CTRL);
    default:
      break;
  }
  if (code < 32) {  // Ctrl with a letter and the like, as the byte itself
    const char byte = static_cast<char>(code);
    to_child_(std::string_view(&byte, 1));
  } else {
    vterm_keyboard_unichar(vterm_, static_cast<std::uint32_t>(Cp437ToUnicode(code)),
                           VTERM_MOD_NONE);
  }
}

void TerminalScreen::Finish() {
  Present();
  console_.SetColours(start_foreground_, start_background_);
  console_.ShowCursor(start_cursor_visible_);
}

}  // namespace vk
