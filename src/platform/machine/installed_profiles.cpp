#include "platform/machine/installed_profiles.hpp"

#include <algorithm>
#include <set>
#include <system_error>

#include "platform/machine/profile_file.hpp"

namespace vk {

namespace fs = std::filesystem;

namespace {

// A directory with many files is not a profile directory; keep the listing bounded.
constexpr std::size_t kMostProfilesListed = 1000;

std::string Description(const fs::path& path) {
  try {
    const std::string name = LoadProfileName(path.string());
    return name.empty() ? "(no name given)" : name;
  } catch (const ProfileError& e) {
    return std::string("(cannot be read: ") + e.what() + ")";
  }
}

}  // namespace

std::vector<fs::path> ProfileDirectories() {
  std::error_code error;
  const fs::path binary = fs::read_symlink("/proc/self/exe", error);
  if (error || binary.empty()) return {};
  const fs::path bin = binary.parent_path();
  return {bin.parent_path() / "share" / "velkarion" / "profiles", bin / "profiles"};
}

std::vector<ProfileEntry> ListProfiles(const std::vector<fs::path>& directories) {
  std::vector<ProfileEntry> profiles;
  std::set<std::string> seen;
  for (const fs::path& directory : directories) {
    std::error_code error;
    for (fs::directory_iterator it(directory, error), end; !error && it != end;
         it.increment(error)) {
      const fs::path& path = it->path();
      if (path.extension() != kProfileExtension || !it->is_regular_file(error)) continue;
      if (profiles.size() == kMostProfilesListed) break;
      const std::string name = path.stem().string();
      if (!seen.insert(name).second) continue;
      profiles.push_back({name, path, Description(path)});
    }
  }
  std::sort(profiles.begin(), profiles.end(),
            [](const ProfileEntry& a, const ProfileEntry& b) { return a.name < b.name; });
  return profiles;
}

fs::path FindProfile(std::string_view word, const std::vector<fs::path>& directories,
                     std::string& error) {
  std::error_code ignored;
  if (word.find('/') != std::string_view::npos || fs::exists(fs::path(word), ignored))
    return fs::path(word);
  return MatchProfile(word, ListProfiles(directories), error);
}

}  // namespace vk
