#pragma once

// DOSKEY's macros: a name (any case) typed first on a line at the prompt
// stands for its text, in which $1 to $9 and $* take what followed the name,
// $T parts it into several commands, $G, $L and $B stand for > < | and $$
// for $. Ctrl-T (the separator shown as ¶) parts a typed line the same way.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vk::dos {

inline constexpr char kCommandSeparator = '\x14';  // Ctrl-T, shown as ¶

class Macros {
 public:
  // What the macros may hold, as DOSKEY's buffer bounds them.
  static constexpr std::size_t kCapacity = 8192;

  // Sets `name` to `text`; an empty text removes it. False, nothing
  // changed, when they would not fit.
  bool Define(std::string_view name, std::string_view text);
  const std::string* Find(std::string_view name) const;
  void Clear() { macros_.clear(); }
  // Name (upper case) and text, in the order they were first made.
  const std::vector<std::pair<std::string, std::string>>& All() const { return macros_; }

  // The commands a line typed at the prompt stands for: a macro's text
  // filled in when the line begins with its name (not with a blank), the
  // line itself otherwise, parted at $T or Ctrl-T.
  std::vector<std::string> Expand(std::string_view line) const;

 private:
  std::vector<std::pair<std::string, std::string>> macros_;
};

}  // namespace vk::dos
