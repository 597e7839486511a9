#include "dos/zip_names.hpp"

#include <algorithm>

namespace vk::dos {

namespace {

constexpr std::size_t kLongestName = 1024;
constexpr std::size_t kLongestPart = 255;
constexpr std::size_t kMostParts = 64;

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

// One part of an entry's name onto `parts` ("" and "." add none); false for
// "..", a control character, a part too long or one part too many.
bool KeepPart(std::string_view part, std::vector<std::string>& parts) {
  if (part == "..") return false;
  const auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; };
  if (std::ranges::any_of(part, control)) return false;
  if (part.empty() || part == ".") return true;
  if (part.size() > kLongestPart || parts.size() == kMostParts) return false;
  parts.emplace_back(part);
  return true;
}

}  // namespace

std::optional<std::vector<std::string>> SafeEntryParts(std::string_view name, bool& directory) {
  directory = false;
  if (name.empty() || name.size() > kLongestName) return std::nullopt;
  if (IsSeparator(name.front())) return std::nullopt;
  if (name.size() >= 2 && name[1] == ':') return std::nullopt;  // "C:..."
  directory = IsSeparator(name.back());
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = name.find_first_of("/\\", start);
    if (!KeepPart(name.substr(start, end - start), parts)) return std::nullopt;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (parts.empty()) return std::nullopt;
  return parts;
}

}  // namespace vk::dos
