#pragma once

// Where the entries of a ZIP archive may land when extracted: inside the
// target directory only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk::dos {

// The parts of an entry's name ('/' or '\' between them) as host names, or
// nullopt when the entry may not be extracted: an absolute name, a drive, a
// way up (".."), a part with control characters, or a name too long.
// `directory` is set when the name ends in a separator. "." parts and
// doubled separators are dropped.
std::optional<std::vector<std::string>> SafeEntryParts(std::string_view name, bool& directory);

}  // namespace vk::dos
