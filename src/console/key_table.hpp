#pragma once

// The PC keyboard as the program reads it: every key with the key text its
// BIOS delivers for the key alone and with Shift, Ctrl or Alt, and its scan
// code. The one table behind the terminal's key decoder, the child terminal's
// key encoder, the key inspector and any other front end (a window maps its
// own key names onto these).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vk {

// The shift keys the BIOS tells apart. With several held, Alt counts before
// Ctrl and Ctrl before Shift: the greater value wins.
enum class KeyModifier : std::uint8_t { kNone, kShift, kCtrl, kAlt };
inline constexpr std::array kKeyModifiers{KeyModifier::kNone, KeyModifier::kShift,
                                          KeyModifier::kCtrl, KeyModifier::kAlt};

// Every key of the table, in its order: code names a key by one of these, so
// the compiler checks the name. (GCC 12's -Wshadow takes kEnter and the like
// for the character constants of console/keys.hpp; a scoped enumerator
// shadows nothing.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
enum class PcKeyId : std::uint8_t {
  // clang-format off
  kEsc, kDigit1, kDigit2, kDigit3, kDigit4, kDigit5, kDigit6, kDigit7, kDigit8, kDigit9,
  kDigit0, kMinus, kEquals, kBackspace, kTab,
  kQ, kW, kE, kR, kT, kY, kU, kI, kO, kP, kLeftBracket, kRightBracket, kEnter,
  kA, kS, kD, kF, kG, kH, kJ, kK, kL, kSemicolon, kQuote, kBackquote, kBackslash,
  kZ, kX, kC, kV, kB, kN, kM, kComma, kPeriod, kSlash, kSpace,
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kBreak,
  kHome, kUp, kPgUp, kLeft, kRight, kEnd, kDown, kPgDn, kIns, kDel, kF11, kF12,
  kPad7, kPad8, kPad9, kPadMinus, kPad4, kPad5, kPad6, kPadPlus, kPad1, kPad2, kPad3, kPad0,
  kPadPoint, kPadSlash, kPadStar, kPadEnter,
  // clang-format on
};
#pragma GCC diagnostic pop
inline constexpr std::size_t kPcKeyCount = static_cast<std::size_t>(PcKeyId::kPadEnter) + 1;
// F1 to F12 in their order.
inline constexpr std::array kFunctionKeys{
    PcKeyId::kF1, PcKeyId::kF2, PcKeyId::kF3, PcKeyId::kF4,  PcKeyId::kF5,  PcKeyId::kF6,
    PcKeyId::kF7, PcKeyId::kF8, PcKeyId::kF9, PcKeyId::kF10, PcKeyId::kF11, PcKeyId::kF12};

// What one press delivers: `character`, or, when that is 0, the extended key
// `scan` (the key text NUL followed by the scan code). A press the BIOS
// ignores (Ctrl+1, Alt with a keypad digit) is not `given`.
struct KeyCode {
  bool given = false;
  std::uint8_t character = 0;
  std::uint8_t scan = 0;
  // The key text; empty when nothing is given.
  std::string Text() const;
};

struct PcKey {
  PcKeyId id;
  std::string_view name;   // "A", "1", "[", "Space", "F1", "Up", "Keypad +", "Break"
  std::uint8_t scan_code;  // the key's own scan code, as the BIOS reports it
  std::uint8_t usb_usage;  // the key's USB HID usage: its place, as window systems name it
  bool keypad;             // on the numeric keypad (read with Num Lock off)
  std::array<KeyCode, kKeyModifiers.size()> codes;  // alone, Shift, Ctrl, Alt
  const KeyCode& Code(KeyModifier modifier) const {
    return codes[static_cast<std::size_t>(modifier)];
  }
};

// Every key: the main block (typewriter keys, function keys, the navigation
// keys between) first, then the keypad; PcKeys()[i].id is PcKeyId i.
std::span<const PcKey> PcKeys();
const PcKey& PcKeyOf(PcKeyId id);
// The key at USB HID usage `usb_usage` (keyboard page), or nullptr.
const PcKey* FindPcKeyByUsage(int usb_usage);

// A key and the modifier held with it.
struct KeyPress {
  const PcKey* key = nullptr;
  KeyModifier modifier = KeyModifier::kNone;
  explicit operator bool() const { return key != nullptr; }
};
// The plainest press that gives `text`: the key alone before Shift, Ctrl and
// Alt, the main block before the keypad. Empty when no key gives it.
KeyPress FindKeyPress(std::string_view text);
// The key text of key `id` pressed with `modifier`; empty when there is none.
std::string KeyText(PcKeyId id, KeyModifier modifier = KeyModifier::kNone);
// The key text of the press giving `text` with `modifier` held as well (Alt+
// on "a" gives Alt+A, Ctrl+ on "A" gives Ctrl+A); empty when the PC gives none.
std::string WithModifier(std::string_view text, KeyModifier modifier);

}  // namespace vk
