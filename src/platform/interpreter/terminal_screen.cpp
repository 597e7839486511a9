#include "platform/interpreter/terminal_screen.hpp"

#include <vterm.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "console/console.hpp"
#include "console/cp437.hpp"
#include "console/key_table.hpp"
#include "console/keys.hpp"
#include "console/vga_palette.hpp"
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
  std::string_view name;
  VTermKey key;
};
constexpr VtermKeyName kVtermKeys[] = {
    {"Up", VTERM_KEY_UP},
    {"Down", VTERM_KEY_DOWN},
    {"Left", VTERM_KEY_LEFT},
    {"Right", VTERM_KEY_RIGHT},
    {"Home", VTERM_KEY_HOME},
    {"End", VTERM_KEY_END},
    {"PgUp", VTERM_KEY_PAGEUP},
    {"PgDn", VTERM_KEY_PAGEDOWN},
    {"Ins", VTERM_KEY_INS},
    {"Del", VTERM_KEY_DEL},
    {"Tab", VTERM_KEY_TAB},
    {"Enter", VTERM_KEY_ENTER},
    {"Backspace", VTERM_KEY_BACKSPACE},
    {"Esc", VTERM_KEY_ESCAPE},
};

std::optional<VTermKey> VtermKey(std::string_view name) {
  for (const VtermKeyName& key : kVtermKeys)
    if (key.name == name) return key.key;
  int number = 0;
  if (name.size() >= 2 && name[0] == 'F' &&
      std::from_chars(name.data() + 1, name.data() + name.size(), number).ec == std::errc{})
    return static_cast<VTermKey>(VTERM_KEY_FUNCTION(number));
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

struct TerminalCallbacks {
  static int Damage(VTermRect rect, void* self) {
    static_cast<TerminalScreen*>(self)->MarkDamaged(rect.start_row, rect.end_row, rect.start_col,
                                                    rect.end_col);
    return 1;
  }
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

const VTermScreenCallbacks kScreenCallbacks = {
    .damage = TerminalCallbacks::Damage,
    .moverect = nullptr,
    .movecursor = nullptr,
    .settermprop = TerminalCallbacks::TermProp,
    .bell = nullptr,
    .resize = nullptr,
    .sb_pushline = nullptr,
    .sb_popline = nullptr,
};

}  // namespace

TerminalScreen::TerminalScreen(Console& console, Writer to_child)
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
  vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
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
}

void TerminalScreen::Feed(std::string_view bytes) {
  vterm_input_write(vterm_, bytes.data(), bytes.size());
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

void TerminalScreen::DrawRow(int row, int first_column, int end_column) {
  const int default_foreground = start_foreground_ & 0x0F;
  const bool default_blink = start_foreground_ >= 16;
  std::string run;
  int run_column = first_column;
  int run_foreground = -1, run_background = -1;
  auto flush_run = [&] {
    if (run.empty()) return;
    console_.MoveCursor(row + 1, run_column + 1);
    console_.SetColours(run_foreground, run_background);
    console_.PrintText(run);
    run.clear();
  };
  for (int column = first_column; column < end_column && column < columns_; ++column) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
    int foreground =
        VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) ? default_foreground : VgaColour(screen_, cell.fg);
    int background =
        VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) ? start_background_ : VgaColour(screen_, cell.bg);
    if (cell.attrs.reverse != 0) std::swap(foreground, background);
    const bool blink = cell.attrs.blink != 0 || (VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) &&
                                                 cell.attrs.reverse == 0 && default_blink);
    if (blink) foreground += 16;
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
  console_.Flush();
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
  const std::string_view name = press.key->name;
  if (name == "Break" || (name == "2" && press.modifier == KeyModifier::kCtrl)) {
    // Ctrl+Break, Ctrl+@: one control byte
    const char byte = name == "Break" ? '\x03' : '\0';
    to_child_(std::string_view(&byte, 1));
  } else if (const std::optional<VTermKey> named = VtermKey(name)) {
    vterm_keyboard_key(vterm_, *named, VtermModifier(press.modifier));
  } else if (press.key->keypad) {
    const int parameter = XtermModifier(press.modifier);
    const std::string sequence =
        name == "Keypad 5"
            ? (parameter == 1 ? "\x1b[E" : "\x1b[1;" + std::to_string(parameter) + "E")
            : "\x1b[" + std::to_string(KeypadCsiUCode(name)) + ";" + std::to_string(parameter) +
                  "u";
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
