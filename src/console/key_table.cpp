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

constexpr PcKey MakeKey(PcKeyId id, std::string_view name, int scan_code, int usb_usage,
                        bool keypad, std::array<KeyCode, kKeyModifiers.size()> codes) {
  return {id,     name, static_cast<std::uint8_t>(scan_code), static_cast<std::uint8_t>(usb_usage),
          keypad, codes};
}

// A letter key: lower case alone, upper case with Shift, the control code
// with Ctrl, and with Alt the extended key of its own scan code.
constexpr PcKey Letter(PcKeyId id, std::string_view name, int scan_code) {
  const char upper = name[0];
  return MakeKey(id, name, scan_code, kUsageA + (upper - 'A'), false,
                 {C(upper - 'A' + 'a'), C(upper), C(upper - 'A' + 1), X(scan_code)});
}

constexpr PcKey Key(PcKeyId id, std::string_view name, int scan_code, int usb_usage, KeyCode plain,
                    KeyCode shift, KeyCode ctrl, KeyCode alt) {
  return MakeKey(id, name, scan_code, usb_usage, false, {plain, shift, ctrl, alt});
}

constexpr PcKey Pad(PcKeyId id, std::string_view name, int scan_code, int usb_usage, KeyCode plain,
                    KeyCode shift, KeyCode ctrl, KeyCode alt) {
  return MakeKey(id, name, scan_code, usb_usage, true, {plain, shift, ctrl, alt});
}

// In the order of the scan codes, as the keyboard's rows run. The USB usages
// are those of the keyboard page of the USB HID usage tables.
constexpr PcKey kKeys[] = {
    Key(PcKeyId::kEsc, "Esc", 0x01, 0x29, C(kEsc), C(kEsc), C(kEsc), X(1)),
    Key(PcKeyId::kDigit1, "1", 0x02, 0x1E, C('1'), C('!'), kNo, X(120)),
    Key(PcKeyId::kDigit2, "2", 0x03, 0x1F, C('2'), C('@'), X(3), X(121)),
    Key(PcKeyId::kDigit3, "3", 0x04, 0x20, C('3'), C('#'), kNo, X(122)),
    Key(PcKeyId::kDigit4, "4", 0x05, 0x21, C('4'), C('$'), kNo, X(123)),
    Key(PcKeyId::kDigit5, "5", 0x06, 0x22, C('5'), C('%'), kNo, X(124)),
    Key(PcKeyId::kDigit6, "6", 0x07, 0x23, C('6'), C('^'), C(30), X(125)),
    Key(PcKeyId::kDigit7, "7", 0x08, 0x24, C('7'), C('&'), kNo, X(126)),
    Key(PcKeyId::kDigit8, "8", 0x09, 0x25, C('8'), C('*'), kNo, X(127)),
    Key(PcKeyId::kDigit9, "9", 0x0A, 0x26, C('9'), C('('), kNo, X(128)),
    Key(PcKeyId::kDigit0, "0", 0x0B, 0x27, C('0'), C(')'), kNo, X(129)),
    Key(PcKeyId::kMinus, "-", 0x0C, 0x2D, C('-'), C('_'), C(31), X(130)),
    Key(PcKeyId::kEquals, "=", 0x0D, 0x2E, C('='), C('+'), kNo, X(131)),
    Key(PcKeyId::kBackspace, "Backspace", 0x0E, 0x2A, C(kBackspace), C(kBackspace), C(127), X(14)),
    Key(PcKeyId::kTab, "Tab", 0x0F, 0x2B, C(kTab), X(15), X(148), X(165)),
    Letter(PcKeyId::kQ, "Q", 0x10),
    Letter(PcKeyId::kW, "W", 0x11),
    Letter(PcKeyId::kE, "E", 0x12),
    Letter(PcKeyId::kR, "R", 0x13),
    Letter(PcKeyId::kT, "T", 0x14),
    Letter(PcKeyId::kY, "Y", 0x15),
    Letter(PcKeyId::kU, "U", 0x16),
    Letter(PcKeyId::kI, "I", 0x17),
    Letter(PcKeyId::kO, "O", 0x18),
    Letter(PcKeyId::kP, "P", 0x19),
    Key(PcKeyId::kLeftBracket, "[", 0x1A, 0x2F, C('['), C('{'), C(27), X(0x1A)),
    Key(PcKeyId::kRightBracket, "]", 0x1B, 0x30, C(']'), C('}'), C(29), X(0x1B)),
    Key(PcKeyId::kEnter, "Enter", 0x1C, 0x28, C(kEnter), C(kEnter), C(10), X(28)),
    Letter(PcKeyId::kA, "A", 0x1E),
    Letter(PcKeyId::kS, "S", 0x1F),
    Letter(PcKeyId::kD, "D", 0x20),
    Letter(PcKeyId::kF, "F", 0x21),
    Letter(PcKeyId::kG, "G", 0x22),
    Letter(PcKeyId::kH, "H", 0x23),
    Letter(PcKeyId::kJ, "J", 0x24),
    Letter(PcKeyId::kK, "K", 0x25),
    Letter(PcKeyId::kL, "L", 0x26),
    Key(PcKeyId::kSemicolon, ";", 0x27, 0x33, C(';'), C(':'), kNo, X(0x27)),
    Key(PcKeyId::kQuote, "'", 0x28, 0x34, C('\''), C('"'), kNo, X(0x28)),
    Key(PcKeyId::kBackquote, "`", 0x29, 0x35, C('`'), C('~'), kNo, X(0x29)),
    Key(PcKeyId::kBackslash, "\\", 0x2B, 0x31, C('\\'), C('|'), C(28), X(0x2B)),
    Letter(PcKeyId::kZ, "Z", 0x2C),
    Letter(PcKeyId::kX, "X", 0x2D),
    Letter(PcKeyId::kC, "C", 0x2E),
    Letter(PcKeyId::kV, "V", 0x2F),
    Letter(PcKeyId::kB, "B", 0x30),
    Letter(PcKeyId::kN, "N", 0x31),
    Letter(PcKeyId::kM, "M", 0x32),
    Key(PcKeyId::kComma, ",", 0x33, 0x36, C(','), C('<'), kNo, X(0x33)),
    Key(PcKeyId::kPeriod, ".", 0x34, 0x37, C('.'), C('>'), kNo, X(0x34)),
    Key(PcKeyId::kSlash, "/", 0x35, 0x38, C('/'), C('?'), kNo, X(0x35)),
    Key(PcKeyId::kSpace, "Space", 0x39, 0x2C, C(' '), C(' '), C(' '), C(' ')),
    Key(PcKeyId::kF1, "F1", 0x3B, 0x3A, X(scan::kF1), X(84), X(94), X(104)),
    Key(PcKeyId::kF2, "F2", 0x3C, 0x3B, X(60), X(85), X(95), X(105)),
    Key(PcKeyId::kF3, "F3", 0x3D, 0x3C, X(61), X(86), X(96), X(106)),
    Key(PcKeyId::kF4, "F4", 0x3E, 0x3D, X(62), X(87), X(97), X(107)),
    Key(PcKeyId::kF5, "F5", 0x3F, 0x3E, X(63), X(88), X(98), X(108)),
    Key(PcKeyId::kF6, "F6", 0x40, 0x3F, X(64), X(89), X(99), X(109)),
    Key(PcKeyId::kF7, "F7", 0x41, 0x40, X(65), X(90), X(100), X(110)),
    Key(PcKeyId::kF8, "F8", 0x42, 0x41, X(66), X(91), X(101), X(111)),
    Key(PcKeyId::kF9, "F9", 0x43, 0x42, X(67), X(92), X(102), X(112)),
    Key(PcKeyId::kF10, "F10", 0x44, 0x43, X(scan::kF10), X(93), X(103), X(113)),
    Key(PcKeyId::kBreak, "Break", 0x46, 0x48, kNo, kNo, X(0),
        kNo),  // Ctrl+Break: the key text NUL NUL
    // The navigation block; Shift leaves these keys as they are.
    Key(PcKeyId::kHome, "Home", 0x47, 0x4A, X(scan::kHome), X(scan::kHome), X(119), X(151)),
    Key(PcKeyId::kUp, "Up", 0x48, 0x52, X(scan::kUp), X(scan::kUp), X(141), X(152)),
    Key(PcKeyId::kPgUp, "PgUp", 0x49, 0x4B, X(scan::kPgUp), X(scan::kPgUp), X(132), X(153)),
    Key(PcKeyId::kLeft, "Left", 0x4B, 0x50, X(scan::kLeft), X(scan::kLeft), X(scan::kCtrlLeft),
        X(155)),
    Key(PcKeyId::kRight, "Right", 0x4D, 0x4F, X(scan::kRight), X(scan::kRight), X(scan::kCtrlRight),
        X(157)),
    Key(PcKeyId::kEnd, "End", 0x4F, 0x4D, X(scan::kEnd), X(scan::kEnd), X(scan::kCtrlEnd), X(159)),
    Key(PcKeyId::kDown, "Down", 0x50, 0x51, X(scan::kDown), X(scan::kDown), X(145), X(160)),
    Key(PcKeyId::kPgDn, "PgDn", 0x51, 0x4E, X(scan::kPgDn), X(scan::kPgDn), X(118), X(161)),
    Key(PcKeyId::kIns, "Ins", 0x52, 0x49, X(scan::kIns), X(scan::kIns), X(146), X(162)),
    Key(PcKeyId::kDel, "Del", 0x53, 0x4C, X(scan::kDel), X(scan::kDel), X(147), X(163)),
    Key(PcKeyId::kF11, "F11", 0x57, 0x44, X(scan::kF11), X(135), X(137), X(139)),
    Key(PcKeyId::kF12, "F12", 0x58, 0x45, X(scan::kF12), X(136), X(138), X(140)),
    // The keypad with Num Lock off: Shift gives the digits; Alt with a digit
    // enters a character code and gives no key of its own.
    Pad(PcKeyId::kPad7, "Keypad 7", 0x47, 0x5F, X(scan::kHome), C('7'), X(119), kNo),
    Pad(PcKeyId::kPad8, "Keypad 8", 0x48, 0x60, X(scan::kUp), C('8'), X(141), kNo),
    Pad(PcKeyId::kPad9, "Keypad 9", 0x49, 0x61, X(scan::kPgUp), C('9'), X(132), kNo),
    Pad(PcKeyId::kPadMinus, "Keypad -", 0x4A, 0x56, C('-'), C('-'), X(142), X(74)),
    Pad(PcKeyId::kPad4, "Keypad 4", 0x4B, 0x5C, X(scan::kLeft), C('4'), X(scan::kCtrlLeft), kNo),
    Pad(PcKeyId::kPad5, "Keypad 5", 0x4C, 0x5D, X(76), C('5'), X(143), kNo),
    Pad(PcKeyId::kPad6, "Keypad 6", 0x4D, 0x5E, X(scan::kRight), C('6'), X(scan::kCtrlRight), kNo),
    Pad(PcKeyId::kPadPlus, "Keypad +", 0x4E, 0x57, C('+'), C('+'), X(144), X(78)),
    Pad(PcKeyId::kPad1, "Keypad 1", 0x4F, 0x59, X(scan::kEnd), C('1'), X(scan::kCtrlEnd), kNo),
    Pad(PcKeyId::kPad2, "Keypad 2", 0x50, 0x5A, X(scan::kDown), C('2'), X(145), kNo),
    Pad(PcKeyId::kPad3, "Keypad 3", 0x51, 0x5B, X(scan::kPgDn), C('3'), X(118), kNo),
    Pad(PcKeyId::kPad0, "Keypad 0", 0x52, 0x62, X(scan::kIns), C('0'), X(146), kNo),
    Pad(PcKeyId::kPadPoint, "Keypad .", 0x53, 0x63, X(scan::kDel), C('.'), X(147), kNo),
    Pad(PcKeyId::kPadSlash, "Keypad /", 0x35, 0x54, C('/'), C('/'), X(149), X(164)),
    Pad(PcKeyId::kPadStar, "Keypad *", 0x37, 0x55, C('*'), C('*'), X(150), X(55)),
    Pad(PcKeyId::kPadEnter, "Keypad Enter", 0x1C, 0x58, C(kEnter), C(kEnter), C(10), X(166)),
};

// Each key stands at the place its id names, so PcKeyOf is an index.
constexpr bool InIdOrder() {
  std::size_t index = 0;
  for (const PcKey& key : kKeys)
    if (static_cast<std::size_t>(key.id) != index++) return false;
  return index == kPcKeyCount;
}
static_assert(InIdOrder(), "kKeys must list every key once, in the order of PcKeyId");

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

const PcKey& PcKeyOf(PcKeyId id) {
  return kKeys[static_cast<std::size_t>(id)];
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

std::string KeyText(PcKeyId id, KeyModifier modifier) {
  return PcKeyOf(id).Code(modifier).Text();
}

std::string WithModifier(std::string_view text, KeyModifier modifier) {
  const KeyPress press = FindKeyPress(text);
  if (!press) return {};
  return press.key->Code(std::max(press.modifier, modifier)).Text();
}

}  // namespace vk
