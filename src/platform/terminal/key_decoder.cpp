#include "platform/terminal/key_decoder.hpp"

#include <termkey.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <stdexcept>

#include "console/cp437.hpp"
#include "console/keys.hpp"

namespace vk {
namespace {

// Navigation keys: the PC scan code alone, with Ctrl and with Alt (0: none).
// Shift leaves them as they are, as on the PC.
struct NavigationKey {
  TermKeySym sym;
  int plain, ctrl, alt;
};
constexpr std::array kNavigationKeys{
    NavigationKey{TERMKEY_SYM_UP, scan::kUp, 141, 152},
    NavigationKey{TERMKEY_SYM_DOWN, scan::kDown, 145, 160},
    NavigationKey{TERMKEY_SYM_LEFT, scan::kLeft, scan::kCtrlLeft, 155},
    NavigationKey{TERMKEY_SYM_RIGHT, scan::kRight, scan::kCtrlRight, 157},
    NavigationKey{TERMKEY_SYM_HOME, scan::kHome, 119, 151},
    NavigationKey{TERMKEY_SYM_FIND, scan::kHome, 119, 151},
    NavigationKey{TERMKEY_SYM_END, scan::kEnd, scan::kCtrlEnd, 159},
    NavigationKey{TERMKEY_SYM_SELECT, scan::kEnd, scan::kCtrlEnd, 159},
    NavigationKey{TERMKEY_SYM_PAGEUP, scan::kPgUp, 132, 153},
    NavigationKey{TERMKEY_SYM_PAGEDOWN, scan::kPgDn, 118, 161},
    NavigationKey{TERMKEY_SYM_INSERT, scan::kIns, 146, 162},
    NavigationKey{TERMKEY_SYM_DELETE, scan::kDel, 147, 163},
};

// Alt+letter scan codes, 'a' to 'z' (the keyboard rows QWERTYUIOP, ASDFGHJKL, ZXCVBNM).
constexpr std::array<int, 26> kAltLetters{30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                          49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// Function keys: F1-F10 and F11-F12 alone, with Shift, Ctrl and Alt.
struct FunctionBase {
  int f1, f11;
};
constexpr FunctionBase kPlainF{59, 133}, kShiftF{84, 135}, kCtrlF{94, 137}, kAltF{104, 139};

std::string FunctionKey(int number, int modifiers) {
  // The xterm terminfo entries name F1-F12 with modifiers as F13 and up, in
  // groups of twelve: Shift, Ctrl, Ctrl+Shift, Alt, Alt+Shift.
  constexpr int kGroupModifiers[] = {0,
                                     TERMKEY_KEYMOD_SHIFT,
                                     TERMKEY_KEYMOD_CTRL,
                                     TERMKEY_KEYMOD_CTRL | TERMKEY_KEYMOD_SHIFT,
                                     TERMKEY_KEYMOD_ALT,
                                     TERMKEY_KEYMOD_ALT | TERMKEY_KEYMOD_SHIFT};
  if (number > 12 && number <= 72) {
    modifiers |= kGroupModifiers[(number - 1) / 12];
    number = (number - 1) % 12 + 1;
  }
  if (number < 1 || number > 12) return {};
  const FunctionBase& base = (modifiers & TERMKEY_KEYMOD_ALT)     ? kAltF
                             : (modifiers & TERMKEY_KEYMOD_CTRL)  ? kCtrlF
                             : (modifiers & TERMKEY_KEYMOD_SHIFT) ? kShiftF
                                                                  : kPlainF;
  return ExtendedKey(number <= 10 ? base.f1 + number - 1 : base.f11 + number - 11);
}

std::string AltCharacter(long codepoint) {
  if (codepoint >= 'A' && codepoint <= 'Z') codepoint += 'a' - 'A';
  if (codepoint >= 'a' && codepoint <= 'z') return ExtendedKey(kAltLetters[codepoint - 'a']);
  if (codepoint >= '1' && codepoint <= '9')
    return ExtendedKey(120 + static_cast<int>(codepoint - '1'));
  if (codepoint == '0') return ExtendedKey(129);
  if (codepoint == '-') return ExtendedKey(130);
  if (codepoint == '=') return ExtendedKey(131);
  return {};
}

std::string CharacterKey(long codepoint, int modifiers) {
  if (modifiers & TERMKEY_KEYMOD_CTRL) {
    // libtermkey reports C0 codes as Ctrl+character; give the code back.
    if (codepoint == 'j' || codepoint == 'J') return std::string(1, kEnter);  // LF
    if (codepoint == 'h' || codepoint == 'H') return std::string(1, kBackspace);
    // Ctrl+@ (the NUL byte) is an extended key on the PC, scan code 3.
    if (codepoint == '@' || codepoint == ' ' || codepoint == '2') return ExtendedKey(3);
    if (codepoint > '@' && codepoint <= '_')
      return std::string(1, static_cast<char>(codepoint - '@'));
    if (codepoint >= 'a' && codepoint <= 'z')
      return std::string(1, static_cast<char>(codepoint - 'a' + 1));
    return {};  // no PC character
  }
  if (modifiers & TERMKEY_KEYMOD_ALT) return AltCharacter(codepoint);
  int code = UnicodeToCp437(static_cast<char32_t>(codepoint));
  if (code <= 0) code = '?';
  return std::string(1, static_cast<char>(code));
}

std::string SymbolKey(TermKeySym sym, int modifiers) {
  bool alt = (modifiers & TERMKEY_KEYMOD_ALT) != 0;
  bool ctrl = (modifiers & TERMKEY_KEYMOD_CTRL) != 0;
  for (const NavigationKey& key : kNavigationKeys) {
    if (key.sym != sym) continue;
    int code = alt ? key.alt : ctrl ? key.ctrl : key.plain;
    return code != 0 ? ExtendedKey(code) : std::string{};
  }
  switch (sym) {
    case TERMKEY_SYM_ENTER:
    case TERMKEY_SYM_KPENTER:
      return alt ? ExtendedKey(28) : std::string(1, kEnter);
    case TERMKEY_SYM_BACKSPACE:
    case TERMKEY_SYM_DEL:  // the erase key sending DEL (127)
      return alt ? ExtendedKey(14) : std::string(1, kBackspace);
    case TERMKEY_SYM_TAB:
      if (modifiers & TERMKEY_KEYMOD_SHIFT) return ExtendedKey(15);
      return alt ? ExtendedKey(165) : std::string(1, kTab);
    case TERMKEY_SYM_ESCAPE:
      return alt ? ExtendedKey(1) : std::string(1, kEsc);
    case TERMKEY_SYM_SPACE:
      return " ";
    default:
      return {};
  }
}

// The key text of one decoded key; empty for keys the PC keyboard lacks and
// for mouse and report events.
std::string KeyText(const TermKeyKey& key) {
  switch (key.type) {
    case TERMKEY_TYPE_UNICODE:
      return CharacterKey(key.code.codepoint, key.modifiers);
    case TERMKEY_TYPE_FUNCTION:
      return FunctionKey(key.code.number, key.modifiers);
    case TERMKEY_TYPE_KEYSYM:
      return SymbolKey(key.code.sym, key.modifiers);
    default:
      return {};
  }
}

// libtermkey 0.22 crashes on a control sequence with an intermediate byte
// before some final bytes ("\x1b[ R", "\x1b[1\"A", and the same after an
// 8-bit CSI 0x9B), and reads an unset number for "\x1b[~" or "\x1b[?u". The
// guard passes on only what cannot reach that: valid UTF-8 (so a byte
// 0x80-0xBF never starts a key; a character split across reads is held until
// complete), and control sequences without intermediate bytes, and "~" or "u"
// sequences only when they start with a number; a sequence that breaks these
// rules ends with 'y' instead, which libtermkey decodes as no key. No key a
// terminal sends breaks them.
class SequenceGuard {
 public:
  std::string Filter(std::string_view bytes) {
    std::string out;
    for (char byte : bytes) Take(static_cast<unsigned char>(byte), out);
    return out;
  }

 private:
  enum class State { kGround, kEscape, kSequence };

  void Take(unsigned char byte, std::string& out) {
    if (state_ == State::kSequence) return TakeInSequence(byte, out);
    if (!utf8_.empty()) {
      if ((byte & 0xC0) == 0x80) {
        utf8_ += static_cast<char>(byte);
        if (utf8_.size() == utf8_length_) {
          out += utf8_;
          utf8_.clear();
          state_ = State::kGround;
        }
        return;
      }
      utf8_.clear();  // cut short: dropped
    }
    // Dropped bytes leave the state as it was: libtermkey never sees them.
    if (byte >= 0x80) return StartCharacter(byte);
    bool after_escape = state_ == State::kEscape;
    state_ = State::kGround;
    if (after_escape && byte == '[') {
      state_ = State::kSequence;
      intermediate_ = false;
      first_parameter_ = 0;
    } else if (byte == 0x1B) {
      state_ = State::kEscape;
    }
    out += static_cast<char>(byte);
  }

  // As libtermkey reads it, a sequence runs to the first byte 0x40-0x7E.
  void TakeInSequence(unsigned char byte, std::string& out) {
    if (byte >= 0x20 && byte <= 0x2F) {
      intermediate_ = true;
      return;
    }
    bool final = byte >= 0x40 && byte <= 0x7E;
    if (!final) {
      if (first_parameter_ == 0) first_parameter_ = byte;
      out += static_cast<char>(byte);
      return;
    }
    state_ = State::kGround;
    // "~" and "u" read a first number that must be there.
    bool needs_number = byte == '~' || byte == 'u';
    bool unreadable = intermediate_ || (needs_number && !std::isdigit(first_parameter_));
    out += static_cast<char>(unreadable ? 'y' : byte);
  }

  // A UTF-8 lead byte starts a character; any other byte 0x80-0xFF is dropped.
  void StartCharacter(unsigned char byte) {
    utf8_length_ = byte >= 0xC2 && byte <= 0xDF   ? 2
                   : byte >= 0xE0 && byte <= 0xEF ? 3
                   : byte >= 0xF0 && byte <= 0xF4 ? 4
                                                  : 0;
    if (utf8_length_ != 0) utf8_ = std::string(1, static_cast<char>(byte));
  }

  State state_ = State::kGround;
  bool intermediate_ = false;
  unsigned char first_parameter_ = 0;  // the sequence's first byte, 0 if none yet
  std::string utf8_;                   // a character begun, not yet complete
  std::size_t utf8_length_ = 0;
};

}  // namespace

struct KeyDecoder::Impl {
  TermKey* termkey = nullptr;
  SequenceGuard guard;
  std::string waiting;  // guarded bytes libtermkey's buffer has no room for yet

  // Hands libtermkey as much of `waiting` as its buffer takes.
  void Feed() {
    while (!waiting.empty()) {
      std::size_t taken = termkey_push_bytes(termkey, waiting.data(), waiting.size());
      if (taken == 0 || taken == static_cast<std::size_t>(-1)) return;  // full for now
      waiting.erase(0, taken);
    }
  }
};

KeyDecoder::KeyDecoder(std::string_view term) : impl_(std::make_unique<Impl>()) {
  std::string name = term.empty() ? std::string("xterm") : std::string(term);
  constexpr int kFlags = TERMKEY_FLAG_UTF8 | TERMKEY_FLAG_NOTERMIOS | TERMKEY_FLAG_CONVERTKP |
                         TERMKEY_FLAG_CTRLC | TERMKEY_FLAG_NOSTART;
  impl_->termkey = termkey_new_abstract(name.c_str(), kFlags);
  if (impl_->termkey == nullptr) impl_->termkey = termkey_new_abstract("xterm", kFlags);
  if (impl_->termkey == nullptr) throw std::runtime_error("cannot set up the key decoder");
  termkey_start(impl_->termkey);
}

KeyDecoder::~KeyDecoder() {
  termkey_destroy(impl_->termkey);
}

void KeyDecoder::Push(std::string_view raw) {
  impl_->waiting += impl_->guard.Filter(raw);
  impl_->Feed();
}

std::optional<std::string> KeyDecoder::Next(bool force) {
  for (;;) {
    impl_->Feed();  // room made by the keys taken so far
    TermKeyKey key;
    TermKeyResult result = termkey_getkey(impl_->termkey, &key);
    if (result == TERMKEY_RES_AGAIN && force) result = termkey_getkey_force(impl_->termkey, &key);
    incomplete_ = result == TERMKEY_RES_AGAIN;
    if (result != TERMKEY_RES_KEY) return std::nullopt;
    std::string text = KeyText(key);
    if (!text.empty()) return text;
  }
}

std::vector<std::string> DecodeKeys(std::string_view bytes, std::string_view term) {
  KeyDecoder decoder(term);
  decoder.Push(bytes);
  std::vector<std::string> keys;
  while (auto key = decoder.Next(/*force=*/true)) keys.push_back(*key);
  return keys;
}

}  // namespace vk
