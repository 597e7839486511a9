#include "dos/zip_names.hpp"

namespace vk::dos {

namespace {
constexpr std::size_t kLongestName = 1024;
constexpr std::size_t kLongestPart = 255;
constexpr std::size_t kMostParts = 64;
}  // namespace

std::optional<std::vector<std::string>> SafeEntryParts(std::string_view name, bool& directory) {
  directory = false;
  if (name.empty() || name.size() > kLongestName) return std::nullopt;
  if (name.front() == '/' || name.front() == '\\') return std::nullopt;
  if (name.size() >= 2 && name[1] == ':') return std::nullopt;  // "C:..."
  directory = name.back() == '/' || name.back() == '\\';
  std::vector<std::string> parts;
  std::string part;
  const auto end_part = [&]() -> bool {
    if (part == "..") return false;
    if (!part.empty() && part != ".") {
      if (part.size() > kLongestPart || parts.size() == kMostParts) return false;
      parts.push_back(part);
    }
    part.clear();
    return true;
  };
  for (char c : name) {
    if (c == '/' || c == '\\') {
      if (!end_part()) return std::nullopt;
      continue;
    }
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
    part += c;
  }
  if (!end_part() || parts.empty()) return std::nullopt;
  return parts;
}

}  // namespace vk::dos
