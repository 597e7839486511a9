#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/key_table.hpp"

namespace vk {

struct Terminfo;

// The key strings one terminal's terminfo entry names (cursor and editing
// keys, function keys, the keypad, and xterm's modified forms), each with the
// key text it stands for. The decoder looks them up before its built-in
// xterm forms, so a terminal that sends something else is read as it says.
class KeyStrings {
 public:
  KeyStrings() = default;
  explicit KeyStrings(const Terminfo& terminfo);

  struct Match {
    std::size_t length = 0;  // the longest string that starts the bytes; 0: none
    std::string key;         // its key text
    bool longer = false;     // the bytes are the start of a longer string
  };
  Match Find(std::string_view bytes) const;

 private:
  std::vector<std::pair<std::string, std::string>> strings_;  // sorted by bytes
  std::size_t longest_ = 0;
};

// What the decoder is in the middle of.
enum class DecodeMode : std::uint8_t {
  kKeys,          // keys as typed
  kPaste,         // a bracketed paste: its bytes are typed characters
  kSkipSequence,  // a control sequence too long to hold, dropped to its final byte
  kSkipString,    // a control string too long to hold, dropped to its terminator
};

struct DecodeStep {
  std::size_t length = 0;               // bytes taken; 0 in the same mode: wait for more
  std::string key;                      // the key text they make; empty when they make none
  DecodeMode mode = DecodeMode::kKeys;  // the mode after them
};

// Reads the first key of `bytes` in `mode`: one code page 437 character, or
// NUL followed by a PC scan code. `at_end`: no further byte is coming soon,
// so bytes that could begin something longer (a lone Esc) are taken as they
// stand. Bytes that make no key are taken without one, whole: malformed or
// unknown sequences, control strings, characters code page 437 lacks. Pure:
// everything it needs is in its arguments, and every number and length in
// the bytes is bounded.
DecodeStep DecodeFirstKey(std::string_view bytes, DecodeMode mode, const KeyStrings& strings,
                          bool at_end);

// Turns the bytes a terminal sends into key texts, as they arrive.
class KeyDecoder {
 public:
  explicit KeyDecoder(const Terminfo& terminfo);
  explicit KeyDecoder(KeyStrings strings) : strings_(std::move(strings)) {}
  // The terminal `term` names (usually $TERM), from the terminfo database.
  explicit KeyDecoder(std::string_view term = {});

  void Push(std::string_view bytes);
  // The next complete key, or nullopt. With `force`, bytes that could still
  // begin a longer sequence are taken as they stand, and an open paste ends.
  std::optional<std::string> Next(bool force = false);
  // The last Next() stopped at bytes that may still become a longer key, or
  // inside a paste: a forced Next() after a pause settles them.
  bool Incomplete() const { return incomplete_; }

 private:
  KeyStrings strings_;
  std::string bytes_;  // pushed, not yet decoded from `start_` on
  std::size_t start_ = 0;
  DecodeMode mode_ = DecodeMode::kKeys;
  bool incomplete_ = false;
};

// The number CSI u gives a key of the keypad or Pause (the private-use
// codes of the kitty keyboard protocol), 0 for any other key.
int KeypadCsiUCode(PcKeyId key);

// Every key in `bytes`, taken as one burst followed by silence.
std::vector<std::string> DecodeKeys(std::string_view bytes, const Terminfo& terminfo);

}  // namespace vk
