#pragma once

// The DOS environment: NAME=value pairs in the order they were set, names in
// upper case, in a block of bounded size as COMMAND.COM keeps it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vk::dos {

class Environment {
 public:
  // The largest environment COMMAND /E can ask for.
  static constexpr std::size_t kCapacity = 32768;

  std::optional<std::string> Get(std::string_view name) const;
  // Sets NAME (any case) to `value`; an empty value removes it. False, and
  // nothing changed, when the block would grow past kCapacity.
  bool Set(std::string_view name, std::string_view value);
  const std::vector<std::pair<std::string, std::string>>& Variables() const { return variables_; }

 private:
  std::size_t Used() const;
  std::vector<std::pair<std::string, std::string>> variables_;
};

}  // namespace vk::dos
