#pragma once

// The machine profiles by name: which profile `--machine NAME` means among
// those installed.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

inline constexpr std::string_view kProfileExtension = ".json";

struct ProfileEntry {
  std::string name;  // the file name without ".json"
  std::filesystem::path path;
  std::string description;  // the profile's "name" field, or why it cannot be read
};

// The profile of `profiles` that `word` names: the one of that name (".json"
// may be given), else the one name `word` begins. Empty with `error` saying
// why when none or several do.
std::filesystem::path MatchProfile(std::string_view word, const std::vector<ProfileEntry>& profiles,
                                   std::string& error);

}  // namespace vk
