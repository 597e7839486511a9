#include "machine/profile_catalogue.hpp"

namespace vk {

std::filesystem::path MatchProfile(std::string_view word, const std::vector<ProfileEntry>& profiles,
                                   std::string& error) {
  std::string name(word);
  if (name.ends_with(kProfileExtension)) name.resize(name.size() - kProfileExtension.size());
  std::vector<const ProfileEntry*> matches;
  for (const ProfileEntry& profile : profiles) {
    if (profile.name == name) return profile.path;
    if (!name.empty() && profile.name.starts_with(name)) matches.push_back(&profile);
  }
  if (matches.size() == 1) return matches.front()->path;
  if (matches.empty()) {
    error = "no machine profile named '" + std::string(word) +
            "' (--list-machines lists them; a file is given by its path)";
  } else {
    error = "'" + std::string(word) + "' names more than one machine profile:";
    for (const ProfileEntry* match : matches) error += " " + match->name;
  }
  return {};
}

}  // namespace vk
