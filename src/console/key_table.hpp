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
// keys between) first, then the keypad.
std::span<const PcKey> PcKeys();
// The key called `name`, or nullptr.
const PcKey* FindPcKey(std::string_view name);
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
// The key text of `name` pressed with `modifier`; empty when there is none.
std::string KeyText(std::string_view name, KeyModifier modifier = KeyModifier::kNone);
// The key text of the press giving `text` with `modifier` held as well (Alt+
// on "a" gives Alt+A, Ctrl+ on "A" gives Ctrl+A); empty when the PC gives none.
std::string WithModifier(std::string_view text, KeyModifier modifier);

}  // namespace vk
