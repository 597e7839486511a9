#include "platform/terminal/key_decoder.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "console/cp437.hpp"
#include "console/key_table.hpp"
#include "console/keys.hpp"
#include "platform/terminal/terminfo.hpp"

namespace vk {
namespace {

constexpr char kEscape = '\x1b';
constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";

// Bounds on what is held while it is still arriving, and on the numbers read.
constexpr std::size_t kMaxSequence = 64;  // bytes of one control sequence
constexpr std::size_t kMaxString = 512;   // bytes of one control string
constexpr std::size_t kMaxParameters = 8;
constexpr std::size_t kMaxSubparameters = 4;
constexpr int kTooBig = 0x110000;  // any number from here up is no key's

DecodeStep Wait(DecodeMode mode) {
  return {0, {}, mode};
}
DecodeStep Key(std::size_t length, std::string key, DecodeMode mode = DecodeMode::kKeys) {
  return {length, std::move(key), mode};
}
DecodeStep Drop(std::size_t length, DecodeMode mode = DecodeMode::kKeys) {
  return {length, {}, mode};
}

// ---- Modifiers ----

// The modifier of xterm's parameter (1 + Shift 1, Alt 2, Ctrl 4, Meta 8), as
// the PC combines them. Meta, and CSI u's Meta 32, count as Alt; its Hyper 16
// and lock bits 64 and 128 count for nothing.
std::optional<KeyModifier> ModifierOf(int parameter) {
  if (parameter < 1 || parameter > 256) return std::nullopt;
  const int bits = parameter - 1;
  if ((bits & (2 | 8 | 32)) != 0) return KeyModifier::kAlt;
  if ((bits & 4) != 0) return KeyModifier::kCtrl;
  if ((bits & 1) != 0) return KeyModifier::kShift;
  return KeyModifier::kNone;
}

std::string NamedKey(std::optional<PcKeyId> key, std::optional<KeyModifier> modifier) {
  return key && modifier ? KeyText(*key, *modifier) : std::string();
}

// ---- Single characters ----

// The key text of one byte below 0x80 as typed: NUL is Ctrl+@, DEL the erase
// key; the other controls are the codes the PC gives for Ctrl with a key.
std::string ByteKey(unsigned char byte) {
  if (byte == 0) return ExtendedKey(3);
  if (byte == 0x7F) return std::string(1, kBackspace);
  return std::string(1, static_cast<char>(byte));
}

// The key text of a typed Unicode character: its code page 437 code, when it
// has one that is not a control.
std::string CharacterKey(char32_t codepoint) {
  if (codepoint < 0x80) return ByteKey(static_cast<unsigned char>(codepoint));
  const int code = UnicodeToCp437(codepoint);
  if (code < 32 || code == 127) return {};
  return std::string(1, static_cast<char>(code));
}

// Length of the UTF-8 character a lead byte starts, and the range its second
// byte must fall in (which rules out overlong forms and surrogates); 0 when
// the byte starts none.
struct Utf8Lead {
  std::size_t length;
  unsigned char second_min, second_max;
};
Utf8Lead LeadOf(unsigned char byte) {
  if (byte >= 0xC2 && byte <= 0xDF) return {2, 0x80, 0xBF};
  if (byte == 0xE0) return {3, 0xA0, 0xBF};
  if (byte == 0xED) return {3, 0x80, 0x9F};
  if (byte >= 0xE1 && byte <= 0xEF) return {3, 0x80, 0xBF};
  if (byte == 0xF0) return {4, 0x90, 0xBF};
  if (byte >= 0xF1 && byte <= 0xF3) return {4, 0x80, 0xBF};
  if (byte == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

// One UTF-8 character; a malformed one is dropped up to the first byte that
// cannot continue it.
DecodeStep DecodeUtf8(std::string_view bytes, bool at_end) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  const Utf8Lead form = LeadOf(lead);
  if (form.length == 0) return Drop(1);
  char32_t codepoint = lead & (0x7F >> form.length);
  for (std::size_t i = 1; i < form.length; ++i) {
    if (i == bytes.size()) return at_end ? Drop(i) : Wait(DecodeMode::kKeys);
    const auto byte = static_cast<unsigned char>(bytes[i]);
    const bool fits =
        i == 1 ? byte >= form.second_min && byte <= form.second_max : (byte & 0xC0) == 0x80;
    if (!fits) return Drop(i);
    codepoint = (codepoint << 6) | (byte & 0x3F);
  }
  return Key(form.length, CharacterKey(codepoint));
}

// A typed character or control byte, as it stands at the start of `bytes`.
DecodeStep DecodeCharacter(std::string_view bytes, bool at_end) {
  const auto byte = static_cast<unsigned char>(bytes[0]);
  if (byte < 0x80) return Key(1, ByteKey(byte));
  return DecodeUtf8(bytes, at_end);
}

// ---- Control sequences ----

// The numbers of a control sequence: parameters split by ';', each into
// sub-parameters split by ':'. A missing number is -1; numbers saturate at
// kTooBig, and more parameters than the bounds allow make it unreadable.
struct Parameters {
  std::array<std::array<int, kMaxSubparameters>, kMaxParameters> values{};
  std::size_t count = 0;
  bool readable = true;

  int Get(std::size_t index, std::size_t sub = 0) const {
    return index < count ? values[index][sub] : -1;
  }
};

Parameters ParseParameters(std::string_view text) {
  Parameters parameters;
  if (text.empty()) return parameters;
  for (auto& parameter : parameters.values) parameter.fill(-1);
  std::size_t index = 0, sub = 0;
  parameters.count = 1;
  for (char c : text) {
    if (c == ';' || c == ':') {
      if (c == ';') {
        ++index, sub = 0;
        parameters.count = index + 1;
      } else {
        ++sub;
      }
      if (index >= kMaxParameters || sub >= kMaxSubparameters) {
        parameters.readable = false;
        return parameters;
      }
      continue;
    }
    if (c < '0' || c > '9') {  // < = > ? anywhere: a private form, no key
      parameters.readable = false;
      return parameters;
    }
    int& value = parameters.values[index][sub];
    value = std::min(kTooBig, std::max(value, 0) * 10 + (c - '0'));
  }
  return parameters;
}

// The modifier of a key whose first parameter is 1 (or missing) and whose
// second, if any, is xterm's modifier: "A", "1;5A".
std::optional<KeyModifier> CursorModifier(const Parameters& p) {
  if (p.count == 0) return KeyModifier::kNone;
  if (p.count > 2 || p.Get(0) > 1) return std::nullopt;
  return p.count == 2 ? ModifierOf(p.Get(1)) : KeyModifier::kNone;
}

// Keys named by the final byte of CSI or SS3: cursor keys, Home and End,
// the keypad's middle key and F1-F4.
std::optional<PcKeyId> FinalKey(char final) {
  switch (final) {
    case 'A':
      return PcKeyId::kUp;
    case 'B':
      return PcKeyId::kDown;
    case 'C':
      return PcKeyId::kRight;
    case 'D':
      return PcKeyId::kLeft;
    case 'E':
    case 'G':  // the Linux console's form
      return PcKeyId::kPad5;
    case 'F':
      return PcKeyId::kEnd;
    case 'H':
      return PcKeyId::kHome;
    case 'P':
      return PcKeyId::kF1;
    case 'Q':
      return PcKeyId::kF2;
    case 'R':
      return PcKeyId::kF3;
    case 'S':
      return PcKeyId::kF4;
    default:
      return std::nullopt;
  }
}

// The keys of "CSI n ~" by n (vt220 and xterm).
std::optional<PcKeyId> TildeKey(int number) {
  constexpr std::pair<int, PcKeyId> kKeys[] = {
      {1, PcKeyId::kHome}, {2, PcKeyId::kIns},  {3, PcKeyId::kDel},  {4, PcKeyId::kEnd},
      {5, PcKeyId::kPgUp}, {6, PcKeyId::kPgDn}, {7, PcKeyId::kHome}, {8, PcKeyId::kEnd},
      {11, PcKeyId::kF1},  {12, PcKeyId::kF2},  {13, PcKeyId::kF3},  {14, PcKeyId::kF4},
      {15, PcKeyId::kF5},  {17, PcKeyId::kF6},  {18, PcKeyId::kF7},  {19, PcKeyId::kF8},
      {20, PcKeyId::kF9},  {21, PcKeyId::kF10}, {23, PcKeyId::kF11}, {24, PcKeyId::kF12},
  };
  for (const auto& [key_number, key] : kKeys)
    if (key_number == number) return key;
  return std::nullopt;
}

// The keypad and Pause keys by their CSI u numbers (the private-use codes of
// the kitty keyboard protocol), with what each types alone.
struct KeypadCode {
  int code;
  PcKeyId key;
  char typed;  // 0: the key's own key text
};
constexpr KeypadCode kKeypadCodes[] = {
    {57399, PcKeyId::kPad0, '0'},     {57400, PcKeyId::kPad1, '1'},
    {57401, PcKeyId::kPad2, '2'},     {57402, PcKeyId::kPad3, '3'},
    {57403, PcKeyId::kPad4, '4'},     {57404, PcKeyId::kPad5, '5'},
    {57405, PcKeyId::kPad6, '6'},     {57406, PcKeyId::kPad7, '7'},
    {57407, PcKeyId::kPad8, '8'},     {57408, PcKeyId::kPad9, '9'},
    {57409, PcKeyId::kPadPoint, '.'}, {57410, PcKeyId::kPadSlash, 0},
    {57411, PcKeyId::kPadStar, 0},    {57412, PcKeyId::kPadMinus, 0},
    {57413, PcKeyId::kPadPlus, 0},    {57414, PcKeyId::kPadEnter, 0},
    {57362, PcKeyId::kBreak, 0},
};

// A character with modifiers, as CSI u and xterm's modifyOtherKeys send it.
std::string ModifiedCharacter(int code, std::optional<KeyModifier> modifier) {
  if (!modifier || code < 0 || code >= kTooBig) return {};
  for (const KeypadCode& keypad : kKeypadCodes) {
    if (keypad.code != code) continue;
    if (*modifier == KeyModifier::kNone && keypad.typed != 0) return std::string(1, keypad.typed);
    return KeyText(keypad.key, *modifier);
  }
  if (code >= 0xD800 && code <= 0xDFFF) return {};
  const std::string text = CharacterKey(static_cast<char32_t>(code));
  if (text.empty()) return {};
  if (FindKeyPress(text)) return WithModifier(text, *modifier);
  // A character of no PC key: Shift is part of it, Ctrl and Alt make nothing.
  return *modifier <= KeyModifier::kShift ? text : std::string();
}

// The key a complete control sequence "ESC [ parameters final" stands for.
std::string CsiKey(std::string_view parameter_text, char final) {
  const Parameters p = ParseParameters(parameter_text);
  if (!p.readable) return {};
  switch (final) {
    case '~': {
      if (p.count > 3) return {};
      if (p.Get(0) == 27) return ModifiedCharacter(p.Get(2), ModifierOf(p.Get(1)));
      if (p.count > 2) return {};
      return NamedKey(TildeKey(p.Get(0)), p.count == 2 ? ModifierOf(p.Get(1)) : KeyModifier::kNone);
    }
    case 'u': {
      if (p.count > 3) return {};
      // Sub-parameter 1 of the modifiers is the event: 3 is a release.
      if (p.Get(1, 1) > 2) return {};
      return ModifiedCharacter(p.Get(0), p.count >= 2 ? ModifierOf(p.Get(1)) : KeyModifier::kNone);
    }
    case 'Z': {  // back tab: Shift+Tab, whatever else is held
      const std::optional<KeyModifier> modifier = CursorModifier(p);
      return modifier ? KeyText(PcKeyId::kTab, std::max(*modifier, KeyModifier::kShift))
                      : std::string();
    }
    default:
      return NamedKey(FinalKey(final), CursorModifier(p));
  }
}

// What the keypad types in application mode, "ESC O final".
struct KeypadFinal {
  char final;
  std::optional<PcKeyId> key;  // none: no PC keypad key
  char typed;
};
constexpr KeypadFinal kKeypadFinals[] = {
    {'j', PcKeyId::kPadStar, '*'},     {'k', PcKeyId::kPadPlus, '+'},
    {'l', std::nullopt, ','},          {'m', PcKeyId::kPadMinus, '-'},
    {'n', PcKeyId::kPadPoint, '.'},    {'o', PcKeyId::kPadSlash, '/'},
    {'p', PcKeyId::kPad0, '0'},        {'q', PcKeyId::kPad1, '1'},
    {'r', PcKeyId::kPad2, '2'},        {'s', PcKeyId::kPad3, '3'},
    {'t', PcKeyId::kPad4, '4'},        {'u', PcKeyId::kPad5, '5'},
    {'v', PcKeyId::kPad6, '6'},        {'w', PcKeyId::kPad7, '7'},
    {'x', PcKeyId::kPad8, '8'},        {'y', PcKeyId::kPad9, '9'},
    {'M', PcKeyId::kPadEnter, kEnter}, {'X', std::nullopt, '='},
};

// The key of "ESC O parameters final": cursor keys in application mode,
// F1-F4, the keypad in application mode.
std::string Ss3Key(std::string_view parameter_text, char final) {
  const Parameters p = ParseParameters(parameter_text);
  if (!p.readable || p.count > 2) return {};
  // Modified forms put the modifier alone ("ESC O 5 P") or after a 1.
  const std::optional<KeyModifier> modifier = p.count == 0    ? KeyModifier::kNone
                                              : p.count == 1  ? ModifierOf(p.Get(0))
                                              : p.Get(0) <= 1 ? ModifierOf(p.Get(1))
                                                              : std::nullopt;
  if (!modifier) return {};
  for (const KeypadFinal& keypad : kKeypadFinals) {
    if (keypad.final != final) continue;
    if (*modifier == KeyModifier::kNone) return std::string(1, keypad.typed);
    return NamedKey(keypad.key, modifier);
  }
  return NamedKey(FinalKey(final), modifier);
}

// "ESC [" or "ESC O" and what follows, up to the final byte (0x40-0x7E).
// Parameter bytes (0x30-0x3F) come first, then intermediates (0x20-0x2F);
// any other byte breaks the sequence off, and what came before it is dropped.
DecodeStep DecodeSequence(std::string_view bytes, bool at_end) {
  const bool csi = bytes[1] == '[';
  std::size_t i = 2;
  bool intermediate = false, misplaced = false;
  for (; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte >= 0x40 && byte <= 0x7E) break;
    if (byte >= 0x30 && byte <= 0x3F) {
      misplaced = misplaced || intermediate;
    } else if (byte >= 0x20 && byte <= 0x2F) {
      intermediate = true;
    } else {
      return Drop(i);
    }
  }
  if (i == bytes.size()) {  // no final byte yet
    if (at_end) {
      // ESC and '[' or 'O' alone were Alt with that key; a longer start is dropped.
      return i == 2 ? Key(2, WithModifier(bytes.substr(1, 1), KeyModifier::kAlt)) : Drop(i);
    }
    return i > kMaxSequence ? Drop(i, DecodeMode::kSkipSequence) : Wait(DecodeMode::kKeys);
  }
  const std::size_t length = i + 1;
  const std::string_view parameters = bytes.substr(2, i - 2);
  if (intermediate || misplaced) return Drop(length);
  if (csi && bytes.substr(0, length) == kPasteStart) return Drop(length, DecodeMode::kPaste);
  return Key(length, csi ? CsiKey(parameters, bytes[i]) : Ss3Key(parameters, bytes[i]));
}

// ---- Control strings ----

// Where a control string ends: after BEL or ST (ESC '\'), or before an ESC
// that starts something else; npos while it goes on.
struct StringEnd {
  std::size_t end = std::string_view::npos;
  bool open_escape = false;  // the bytes end on an ESC that may start ST
};
StringEnd FindStringEnd(std::string_view bytes, std::size_t from) {
  for (std::size_t i = from; i < bytes.size(); ++i) {
    if (bytes[i] == '\a') return {i + 1};
    if (bytes[i] != kEscape) continue;
    if (i + 1 == bytes.size()) return {std::string_view::npos, true};
    return {bytes[i + 1] == '\\' ? i + 2 : i};
  }
  return {};
}

// "ESC P" (device control), "ESC ]" (operating system command), "ESC X",
// "ESC ^" and "ESC _": strings a terminal sends only as answers, none of them
// a key; dropped whole. Unended when the input pauses, it was Alt with the
// character after ESC.
DecodeStep DecodeString(std::string_view bytes, bool at_end) {
  const StringEnd found = FindStringEnd(bytes, 2);
  if (found.end != std::string_view::npos) return Drop(found.end);
  if (at_end) return Key(2, WithModifier(bytes.substr(1, 1), KeyModifier::kAlt));
  return bytes.size() > kMaxString
             ? Drop(bytes.size() - (found.open_escape ? 1 : 0), DecodeMode::kSkipString)
             : Wait(DecodeMode::kKeys);
}

// ---- Escape ----

bool StartsString(char c) {
  return c == 'P' || c == ']' || c == 'X' || c == '^' || c == '_';
}

// Everything that starts with ESC: the terminal's key strings first, then
// the xterm forms, control strings, and ESC before a key as Alt with it.
DecodeStep DecodeEscape(std::string_view bytes, const KeyStrings& strings, bool at_end) {
  const KeyStrings::Match match = strings.Find(bytes);
  if (match.longer && !at_end) return Wait(DecodeMode::kKeys);
  if (match.length != 0) return Key(match.length, match.key);
  if (bytes.size() == 1) return at_end ? Key(1, std::string(1, kEsc)) : Wait(DecodeMode::kKeys);
  const char second = bytes[1];
  if (second == '[' || second == 'O') return DecodeSequence(bytes, at_end);
  if (StartsString(second)) return DecodeString(bytes, at_end);
  if (second == kEscape) {
    // ESC before a sequence is Alt on its key; ESC ESC alone is Alt+Esc.
    if (bytes.size() == 2 && !at_end) return Wait(DecodeMode::kKeys);
    if (bytes.size() > 2 && (bytes[2] == '[' || bytes[2] == 'O')) {
      DecodeStep inner = DecodeSequence(bytes.substr(1), at_end);
      if (inner.length == 0) return inner;
      return {inner.length + 1, WithModifier(inner.key, KeyModifier::kAlt), inner.mode};
    }
    return Key(2, KeyText(PcKeyId::kEsc, KeyModifier::kAlt));
  }
  DecodeStep inner = DecodeCharacter(bytes.substr(1), at_end);
  if (inner.length == 0) return inner;
  return Key(inner.length + 1, WithModifier(inner.key, KeyModifier::kAlt));
}

// ---- Modes ----

// Inside a paste: printable characters, Tab, and each line end (CR, LF or
// CR LF) as Enter; other controls are dropped, so nothing pasted acts as a
// command key. Ends at ESC [ 201 ~.
DecodeStep DecodePaste(std::string_view bytes, bool at_end) {
  const char first = bytes[0];
  if (first == kEscape) {
    if (bytes.starts_with(kPasteEnd)) return Drop(kPasteEnd.size(), DecodeMode::kKeys);
    if (kPasteEnd.starts_with(bytes) && !at_end) return Wait(DecodeMode::kPaste);
    return Drop(1, DecodeMode::kPaste);
  }
  if (first == '\r') {
    if (bytes.size() == 1 && !at_end) return Wait(DecodeMode::kPaste);
    return Key(bytes.size() > 1 && bytes[1] == '\n' ? 2 : 1, "\r", DecodeMode::kPaste);
  }
  if (first == '\n') return Key(1, "\r", DecodeMode::kPaste);
  if (first == '\t') return Key(1, "\t", DecodeMode::kPaste);
  const auto byte = static_cast<unsigned char>(first);
  if (byte < 0x20 || byte == 0x7F) return Drop(1, DecodeMode::kPaste);
  DecodeStep step = DecodeCharacter(bytes, at_end);
  step.mode = DecodeMode::kPaste;
  return step;
}

// The rest of a control sequence too long to hold: up to its final byte, or
// to a byte that cannot be part of it.
DecodeStep SkipSequence(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte >= 0x40 && byte <= 0x7E) return Drop(i + 1);
    if (byte < 0x20 || byte > 0x7E) return Drop(i);
  }
  return Drop(bytes.size(), DecodeMode::kSkipSequence);
}

// The rest of a control string too long to hold. An ESC at the end of the
// input when it pauses is no ST after all: the string ends before it.
DecodeStep SkipString(std::string_view bytes, bool at_end) {
  const StringEnd found = FindStringEnd(bytes, 0);
  if (found.end != std::string_view::npos) return Drop(found.end);
  if (!found.open_escape) return Drop(bytes.size(), DecodeMode::kSkipString);
  return Drop(bytes.size() - 1, at_end ? DecodeMode::kKeys : DecodeMode::kSkipString);
}

// The terminfo key capabilities the decoder reads: the key and modifier each
// names. The function keys kf1-kf63 follow in groups of twelve.
struct KeyCapability {
  std::string_view name;
  PcKeyId key;
  KeyModifier modifier;
};
constexpr KeyCapability kKeyCapabilities[] = {
    {"kcuu1", PcKeyId::kUp, KeyModifier::kNone},    {"kcud1", PcKeyId::kDown, KeyModifier::kNone},
    {"kcub1", PcKeyId::kLeft, KeyModifier::kNone},  {"kcuf1", PcKeyId::kRight, KeyModifier::kNone},
    {"khome", PcKeyId::kHome, KeyModifier::kNone},  {"kend", PcKeyId::kEnd, KeyModifier::kNone},
    {"kpp", PcKeyId::kPgUp, KeyModifier::kNone},    {"knp", PcKeyId::kPgDn, KeyModifier::kNone},
    {"kich1", PcKeyId::kIns, KeyModifier::kNone},   {"kdch1", PcKeyId::kDel, KeyModifier::kNone},
    {"kfnd", PcKeyId::kHome, KeyModifier::kNone},   {"kslt", PcKeyId::kEnd, KeyModifier::kNone},
    {"kcbt", PcKeyId::kTab, KeyModifier::kShift},   {"kri", PcKeyId::kUp, KeyModifier::kShift},
    {"kind", PcKeyId::kDown, KeyModifier::kShift},  {"kLFT", PcKeyId::kLeft, KeyModifier::kShift},
    {"kRIT", PcKeyId::kRight, KeyModifier::kShift}, {"kHOM", PcKeyId::kHome, KeyModifier::kShift},
    {"kEND", PcKeyId::kEnd, KeyModifier::kShift},   {"kPRV", PcKeyId::kPgUp, KeyModifier::kShift},
    {"kNXT", PcKeyId::kPgDn, KeyModifier::kShift},  {"kIC", PcKeyId::kIns, KeyModifier::kShift},
    {"kDC", PcKeyId::kDel, KeyModifier::kShift},    {"kUP", PcKeyId::kUp, KeyModifier::kShift},
    {"kDN", PcKeyId::kDown, KeyModifier::kShift},
};
// xterm's extended names of the modified keys, "kUP5" for Ctrl+Up: the
// number is xterm's modifier parameter.
constexpr std::pair<std::string_view, PcKeyId> kModifiedKeys[] = {
    {"kUP", PcKeyId::kUp},     {"kDN", PcKeyId::kDown},  {"kLFT", PcKeyId::kLeft},
    {"kRIT", PcKeyId::kRight}, {"kHOM", PcKeyId::kHome}, {"kEND", PcKeyId::kEnd},
    {"kPRV", PcKeyId::kPgUp},  {"kNXT", PcKeyId::kPgDn}, {"kIC", PcKeyId::kIns},
    {"kDC", PcKeyId::kDel},
};
constexpr KeyModifier kFunctionGroups[] = {KeyModifier::kNone, KeyModifier::kShift,
                                           KeyModifier::kCtrl, KeyModifier::kCtrl,
                                           KeyModifier::kAlt,  KeyModifier::kAlt};

}  // namespace

// ---- KeyStrings ----

KeyStrings::KeyStrings(const Terminfo& terminfo) {
  auto add = [this, &terminfo](std::string_view capability, std::string key) {
    const std::optional<std::string_view> bytes = terminfo.String(capability);
    // Only escape sequences: a terminal's single control bytes are read as typed.
    if (!bytes || bytes->size() < 2 || (*bytes)[0] != kEscape || key.empty()) return;
    // Where the built-in reading gives the same key, it stays in charge.
    const DecodeStep built_in = DecodeFirstKey(*bytes, DecodeMode::kKeys, KeyStrings(), true);
    if (built_in.length == bytes->size() && built_in.key == key) return;
    strings_.emplace_back(std::string(*bytes), std::move(key));
  };
  for (const KeyCapability& capability : kKeyCapabilities)
    add(capability.name, KeyText(capability.key, capability.modifier));
  for (const auto& [capability, key] : kModifiedKeys) {
    for (int parameter = 2; parameter <= 8; ++parameter) {
      const std::optional<KeyModifier> modifier = ModifierOf(parameter);
      add(std::string(capability) + std::to_string(parameter), KeyText(key, *modifier));
    }
  }
  for (std::size_t number = 1; number <= 63; ++number) {
    add("kf" + std::to_string(number),
        KeyText(kFunctionKeys[(number - 1) % 12], kFunctionGroups[(number - 1) / 12]));
  }
  std::sort(strings_.begin(), strings_.end());
  strings_.erase(std::unique(strings_.begin(), strings_.end(),
                             [](const auto& a, const auto& b) { return a.first == b.first; }),
                 strings_.end());
  for (const auto& entry : strings_) longest_ = std::max(longest_, entry.first.size());
}

KeyStrings::Match KeyStrings::Find(std::string_view bytes) const {
  Match match;
  const auto by_bytes = [](const auto& entry, std::string_view value) {
    return std::string_view(entry.first) < value;
  };
  auto at = std::lower_bound(strings_.begin(), strings_.end(), bytes, by_bytes);
  match.longer = at != strings_.end() && at->first.size() > bytes.size() &&
                 std::string_view(at->first).starts_with(bytes);
  for (std::size_t length = std::min(bytes.size(), longest_); length >= 2; --length) {
    const std::string_view start = bytes.substr(0, length);
    auto found = std::lower_bound(strings_.begin(), strings_.end(), start, by_bytes);
    if (found != strings_.end() && found->first == start) {
      match.length = length;
      match.key = found->second;
      break;
    }
  }
  return match;
}

// ---- Decoding ----

DecodeStep DecodeFirstKey(std::string_view bytes, DecodeMode mode, const KeyStrings& strings,
                          bool at_end) {
  if (bytes.empty()) return Wait(at_end ? DecodeMode::kKeys : mode);
  switch (mode) {
    case DecodeMode::kPaste:
      return DecodePaste(bytes, at_end);
    case DecodeMode::kSkipSequence:
      return SkipSequence(bytes);
    case DecodeMode::kSkipString:
      return SkipString(bytes, at_end);
    case DecodeMode::kKeys:
      break;
  }
  if (bytes[0] == kEscape) return DecodeEscape(bytes, strings, at_end);
  return DecodeCharacter(bytes, at_end);
}

KeyDecoder::KeyDecoder(const Terminfo& terminfo) : strings_(terminfo) {}

KeyDecoder::KeyDecoder(std::string_view term) : KeyDecoder(Terminfo::Load(term)) {}

void KeyDecoder::Push(std::string_view bytes) {
  if (start_ > 0 && start_ * 2 >= bytes_.size()) {
    bytes_.erase(0, start_);
    start_ = 0;
  }
  bytes_ += bytes;
}

std::optional<std::string> KeyDecoder::Next(bool force) {
  for (;;) {
    const std::string_view rest = std::string_view(bytes_).substr(start_);
    const DecodeStep step = DecodeFirstKey(rest, mode_, strings_, force);
    const bool waits = step.length == 0 && step.mode == mode_;
    start_ += step.length;
    mode_ = step.mode;
    if (waits) {
      // Bytes held, or a paste or skipped sequence still open.
      incomplete_ = !rest.empty() || mode_ != DecodeMode::kKeys;
      if (rest.empty()) bytes_.clear(), start_ = 0;
      return std::nullopt;
    }
    if (!step.key.empty()) {
      incomplete_ = false;
      return step.key;
    }
  }
}

int KeypadCsiUCode(PcKeyId key) {
  for (const KeypadCode& keypad : kKeypadCodes)
    if (keypad.key == key) return keypad.code;
  return 0;
}

std::vector<std::string> DecodeKeys(std::string_view bytes, const Terminfo& terminfo) {
  KeyDecoder decoder(terminfo);
  decoder.Push(bytes);
  std::vector<std::string> keys;
  while (auto key = decoder.Next(/*force=*/true)) keys.push_back(*key);
  return keys;
}

}  // namespace vk
