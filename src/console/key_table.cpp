#include "console/key_table.hpp"

#include <algorithm>

#include "console/keys.hpp"

namespace vk {
namespace {

constexpr KeyCode C(int character) {
  return {true, static_cast<std::uint8_t>(character), 0};
}
constexpr KeyCode X(int scan) {
  return {true, 0, static_cast<std::uint8_t>(scan)};
}
constexpr KeyCode kNo{};

// The USB usage of the letter A; the other letters follow it in order.
constexpr int kUsageA = 0x04;

constexpr PcKey MakeKey(std::string_view name, int scan_code, int usb_usage, bool keypad,
                        std::array<KeyCode, kKeyModifiers.size()> codes) {
  return {name, static_cast<std::uint8_t>(scan_code), static_cast<std::uint8_t>(usb_usage), keypad,
          codes};
}

// A letter key: lower case alone, upper case with Shift, the control code
// with Ctrl, and with Alt the extended key of its own scan code.
constexpr PcKey Letter(std::string_view name, int scan_code) {
  const char upper = name[0];
  return MakeKey(name, scan_code, kUsageA + (upper - 'A'), false,
                 {C(upper - 'A' + 'a'), C(upper), C(upper - 'A' + 1), X(scan_code)});
}

constexpr PcKey Key(std::string_view name, int scan_code, int usb_usage, KeyCode plain,
                    KeyCode shift, KeyCode ctrl, KeyCode alt) {
  return MakeKey(name, scan_code, usb_usage, false, {plain, shift, ctrl, alt});
}

constexpr PcKey Pad(std::string_view name, int scan_code, int usb_usage, KeyCode plain,
                    KeyCode shift, KeyCode ctrl, KeyCode alt) {
  return MakeKey(name, scan_code, usb_usage, true, {plain, shift, ctrl, alt});
}

// In the order of the scan codes, as the keyboard's rows run. The USB usages
// are those of the keyboard page of the USB HID usage tables.
constexpr PcKey kKeys[] = {
    Key("Esc", 0x01, 0x29, C(kEsc), C(kEsc), C(kEsc), X(1)),
    Key("1", 0x02, 0x1E, C('1'), C('!'), kNo, X(120)),
    Key("2", 0x03, 0x1F, C('2'), C('@'), X(3), X(121)),
    Key("3", 0x04, 0x20, C('3'), C('#'), kNo, X(122)),
    Key("4", 0x05, 0x21, C('4'), C('$'), kNo, X(123)),
    Key("5", 0x06, 0x22, C('5'), C('%'), kNo, X(124)),
    Key("6", 0x07, 0x23, C('6'), C('^'), C(30), X(125)),
    Key("7", 0x08, 0x24, C('7'), C('&'), kNo, X(126)),
    Key("8", 0x09, 0x25, C('8'), C('*'), kNo, X(127)),
    Key("9", 0x0A, 0x26, C('9'), C('('), kNo, X(128)),
    Key("0", 0x0B, 0x27, C('0'), C(')'), kNo, X(129)),
    Key("-", 0x0C, 0x2D, C('-'), C('_'), C(31), X(130)),
    Key("=", 0x0D, 0x2E, C('='), C('+'), kNo, X(131)),
    Key("Backspace", 0x0E, 0x2A, C(kBackspace), C(kBackspace), C(127), X(14)),
    Key("Tab", 0x0F, 0x2B, C(kTab), X(15), X(148), X(165)),
    Letter("Q", 0x10),
    Letter("W", 0x11),
    Letter("E", 0x12),
    Letter("R", 0x13),
    Letter("T", 0x14),
    Letter("Y", 0x15),
    Letter("U", 0x16),
    Letter("I", 0x17),
    Letter("O", 0x18),
    Letter("P", 0x19),
    Key("[", 0x1A, 0x2F, C('['), C('{'), C(27), X(0x1A)),
    Key("]", 0x1B, 0x30, C(']'), C('}'), C(29), X(0x1B)),
    Key("Enter", 0x1C, 0x28, C(kEnter), C(kEnter), C(10), X(28)),
    Letter("A", 0x1E),
    Letter("S", 0x1F),
    Letter("D", 0x20),
    Letter("F", 0x21),
    Letter("G", 0x22),
    Letter("H", 0x23),
    Letter("J", 0x24),
    Letter("K", 0x25),
    Letter("L", 0x26),
    Key(";", 0x27, 0x33, C(';'), C(':'), kNo, X(0x27)),
    Key("'", 0x28, 0x34, C('\''), C('"'), kNo, X(0x28)),
    Key("`", 0x29, 0x35, C('`'), C('~'), kNo, X(0x29)),
    Key("\\", 0x2B, 0x31, C('\\'), C('|'), C(28), X(0x2B)),
    Letter("Z", 0x2C),
    Letter("X", 0x2D),
    Letter("C", 0x2E),
    Letter("V", 0x2F),
    Letter("B", 0x30),
    Letter("N", 0x31),
    Letter("M", 0x32),
    Key(",", 0x33, 0x36, C(','), C('<'), kNo, X(0x33)),
    Key(".", 0x34, 0x37, C('.'), C('>'), kNo, X(0x34)),
    Key("/", 0x35, 0x38, C('/'), C('?'), kNo, X(0x35)),
    Key("Space", 0x39, 0x2C, C(' '), C(' '), C(' '), C(' ')),
    Key("F1", 0x3B, 0x3A, X(scan::kF1), X(84), X(94), X(104)),
    Key("F2", 0x3C, 0x3B, X(60), X(85), X(95), X(105)),
    Key("F3", 0x3D, 0x3C, X(61), X(86), X(96), X(106)),
    Key("F4", 0x3E, 0x3D, X(62), X(87), X(97), X(107)),
    Key("F5", 0x3F, 0x3E, X(63), X(88), X(98), X(108)),
    Key("F6", 0x40, 0x3F, X(64), X(89), X(99), X(109)),
    Key("F7", 0x41, 0x40, X(65), X(90), X(100), X(110)),
    Key("F8", 0x42, 0x41, X(66), X(91), X(101), X(111)),
    Key("F9", 0x43, 0x42, X(67), X(92), X(102), X(112)),
    Key("F10", 0x44, 0x43, X(scan::kF10), X(93), X(103), X(113)),
    Key("Break", 0x46, 0x48, kNo, kNo, X(0), kNo),  // Ctrl+Break: the key text NUL NUL
    // The navigation block; Shift leaves these keys as they are.
    Key("Home", 0x47, 0x4A, X(scan::kHome), X(scan::kHome), X(119), X(151)),
    Key("Up", 0x48, 0x52, X(scan::kUp), X(scan::kUp), X(141), X(152)),
    Key("PgUp", 0x49, 0x4B, X(scan::kPgUp), X(scan::kPgUp), X(132), X(153)),
    Key("Left", 0x4B, 0x50, X(scan::kLeft), X(scan::kLeft), X(scan::kCtrlLeft), X(155)),
    Key("Right", 0x4D, 0x4F, X(scan::kRight), X(scan::kRight), X(scan::kCtrlRight), X(157)),
    Key("End", 0x4F, 0x4D, X(scan::kEnd), X(scan::kEnd), X(scan::kCtrlEnd), X(159)),
    Key("Down", 0x50, 0x51, X(scan::kDown), X(scan::kDown), X(145), X(160)),
    Key("PgDn", 0x51, 0x4E, X(scan::kPgDn), X(scan::kPgDn), X(118), X(161)),
    Key("Ins", 0x52, 0x49, X(scan::kIns), X(scan::kIns), X(146), X(162)),
    Key("Del", 0x53, 0x4C, X(scan::kDel), X(scan::kDel), X(147), X(163)),
    Key("F11", 0x57, 0x44, X(scan::kF11), X(135), X(137), X(139)),
    Key("F12", 0x58, 0x45, X(scan::kF12), X(136), X(138), X(140)),
    // The keypad with Num Lock off: Shift gives the digits; Alt with a digit
    // enters a character code and gives no key of its own.
    Pad("Keypad 7", 0x47, 0x5F, X(scan::kHome), C('7'), X(119), kNo),
    Pad("Keypad 8", 0x48, 0x60, X(scan::kUp), C('8'), X(141), kNo),
    Pad("Keypad 9", 0x49, 0x61, X(scan::kPgUp), C('9'), X(132), kNo),
    Pad("Keypad -", 0x4A, 0x56, C('-'), C('-'), X(142), X(74)),
    Pad("Keypad 4", 0x4B, 0x5C, X(scan::kLeft), C('4'), X(scan::kCtrlLeft), kNo),
    Pad("Keypad 5", 0x4C, 0x5D, X(76), C('5'), X(143), kNo),
    Pad("Keypad 6", 0x4D, 0x5E, X(scan::kRight), C('6'), X(scan::kCtrlRight), kNo),
    Pad("Keypad +", 0x4E, 0x57, C('+'), C('+'), X(144), X(78)),
    Pad("Keypad 1", 0x4F, 0x59, X(scan::kEnd), C('1'), X(scan::kCtrlEnd), kNo),
    Pad("Keypad 2", 0x50, 0x5A, X(scan::kDown), C('2'), X(145), kNo),
    Pad("Keypad 3", 0x51, 0x5B, X(scan::kPgDn), C('3'), X(118), kNo),
    Pad("Keypad 0", 0x52, 0x62, X(scan::kIns), C('0'), X(146), kNo),
    Pad("Keypad .", 0x53, 0x63, X(scan::kDel), C('.'), X(147), kNo),
    Pad("Keypad /", 0x35, 0x54, C('/'), C('/'), X(149), X(164)),
    Pad("Keypad *", 0x37, 0x55, C('*'), C('*'), X(150), X(55)),
    Pad("Keypad Enter", 0x1C, 0x58, C(kEnter), C(kEnter), C(10), X(166)),
};

bool Gives(const KeyCode& code, std::string_view text) {
  if (!code.given) return false;
  if (code.character != 0) return text.size() == 1 && text[0] == static_cast<char>(code.character);
  return text.size() == 2 && text[0] == '\0' && static_cast<std::uint8_t>(text[1]) == code.scan;
}

}  // namespace

std::string KeyCode::Text() const {
  if (!given) return {};
  if (character != 0) return std::string(1, static_cast<char>(character));
  return ExtendedKey(scan);
}

std::span<const PcKey> PcKeys() {
  return kKeys;
}

const PcKey* FindPcKey(std::string_view name) {
  for (const PcKey& key : kKeys)
    if (key.name == name) return &key;
  return nullptr;
}

const PcKey* FindPcKeyByUsage(int usb_usage) {
  for (const PcKey& key : kKeys)
    if (key.usb_usage == usb_usage) return &key;
  return nullptr;
}

KeyPress FindKeyPress(std::string_view text) {
  for (bool keypad : {false, true}) {
    for (KeyModifier modifier : kKeyModifiers) {
      for (const PcKey& key : kKeys) {
        if (key.keypad == keypad && Gives(key.Code(modifier), text)) return {&key, modifier};
      }
    }
  }
  return {};
}

std::string KeyText(std::string_view name, KeyModifier modifier) {
  const PcKey* key = FindPcKey(name);
  return key != nullptr ? key->Code(modifier).Text() : std::string();
}

std::string WithModifier(std::string_view text, KeyModifier modifier) {
  const KeyPress press = FindKeyPress(text);
  if (!press) return {};
  return press.key->Code(std::max(press.modifier, modifier)).Text();
}

}  // namespace vk
