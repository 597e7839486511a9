#include "dos/environment.hpp"

#include <algorithm>

#include "dos/text.hpp"

namespace vk::dos {

std::optional<std::string> Environment::Get(std::string_view name) const {
  for (const auto& [key, value] : variables_) {
    if (SameText(key, name)) return value;
  }
  return std::nullopt;
}

std::size_t Environment::Used() const {
  std::size_t used = 0;
  for (const auto& [key, value] : variables_) used += key.size() + value.size() + 2;  // = and NUL
  return used;
}

bool Environment::Set(std::string_view name, std::string_view value) {
  const std::string key = Upper(name);
  auto found = std::find_if(variables_.begin(), variables_.end(),
                            [&](const auto& entry) { return entry.first == key; });
  const std::size_t old_size =
      found == variables_.end() ? 0 : key.size() + found->second.size() + 2;
  if (value.empty()) {
    if (found != variables_.end()) variables_.erase(found);
    return true;
  }
  if (Used() - old_size + key.size() + value.size() + 2 > kCapacity) return false;
  if (found != variables_.end()) {
    found->second = std::string(value);
  } else {
    variables_.emplace_back(key, std::string(value));
  }
  return true;
}

}  // namespace vk::dos
