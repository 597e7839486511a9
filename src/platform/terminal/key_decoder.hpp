#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

// Turns the bytes a terminal sends into the key texts the console expects: one
// code page 437 character, or NUL followed by the PC scan code. Escape
// sequences are recognised by libtermkey (the terminal's terminfo entry and
// the common xterm forms); this class only maps its keys onto the PC keyboard.
class KeyDecoder {
 public:
  // `term` names the terminfo entry (usually $TERM); empty means "xterm".
  explicit KeyDecoder(std::string_view term = {});
  ~KeyDecoder();
  KeyDecoder(const KeyDecoder&) = delete;
  KeyDecoder& operator=(const KeyDecoder&) = delete;

  void Push(std::string_view bytes);
  // The next complete key, or nullopt. With `force`, bytes that could still
  // begin a longer sequence (a lone Esc) are taken as they stand.
  std::optional<std::string> Next(bool force = false);
  // The last Next() stopped at bytes that may still become a longer sequence.
  bool Incomplete() const { return incomplete_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool incomplete_ = false;
};

// Every key in `bytes`, taken as one burst followed by silence.
std::vector<std::string> DecodeKeys(std::string_view bytes, std::string_view term = {});

}  // namespace vk
