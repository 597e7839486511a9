#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vk {

// The capabilities of one terminfo entry, read once through unibilium and kept
// as plain values (short names, extended capabilities included), so that the
// key decoder and the renderer can be built and tested from a description
// without a terminfo database.
struct Terminfo {
  std::map<std::string, std::string, std::less<>> strings;  // "kcuu1" -> "\x1bOA"
  std::map<std::string, int, std::less<>> numbers;          // "colors" -> 256
  std::map<std::string, bool, std::less<>> flags;           // "bce" -> true (set ones only)

  // The entry of `term`; an unknown or empty name gives an empty description.
  static Terminfo Load(std::string_view term);
  // False for the empty description of an unknown terminal.
  bool Described() const { return !strings.empty() || !numbers.empty() || !flags.empty(); }

  std::optional<std::string_view> String(std::string_view name) const;
  std::optional<int> Number(std::string_view name) const;
  bool Flag(std::string_view name) const;
  // The string capability `name` with its parameters put in (tparm), or
  // nothing when the entry lacks it.
  std::optional<std::string> Format(std::string_view name, int p1 = 0, int p2 = 0) const;
};

}  // namespace vk
