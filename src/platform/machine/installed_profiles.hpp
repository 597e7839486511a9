#pragma once

// The installed machine profiles, found by name for `--machine NAME` and
// listed by `--list-machines`.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "machine/profile_catalogue.hpp"

namespace vk {

// Where profiles are looked for, in order: the data directory of the prefix
// the binary is installed in (BIN/../share/velkarion/profiles), then a
// "profiles" directory beside the binary (a build tree links the source's).
std::vector<std::filesystem::path> ProfileDirectories();

// The *.json profiles of `directories`, sorted by name; a name found again in
// a later directory is left out.
std::vector<ProfileEntry> ListProfiles(const std::vector<std::filesystem::path>& directories);

// The profile file `--machine` means. A word holding a '/' or naming an
// existing file is that path; otherwise it is a profile name, matched whole
// or by a prefix only one name has. Empty with `error` saying why when none.
std::filesystem::path FindProfile(std::string_view word,
                                  const std::vector<std::filesystem::path>& directories,
                                  std::string& error);

}  // namespace vk
