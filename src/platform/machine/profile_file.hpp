#pragma once

// Profile files (see machine/profile_machine.hpp for their contents), read
// as the launcher's --machine and --list-machines read them.

#include <cstddef>
#include <memory>
#include <string>

#include "machine/profile_machine.hpp"

namespace vk {

// A profile is read whole; a larger file is refused.
inline constexpr std::size_t kMostProfileBytes = std::size_t{1024} * 1024;

// Reads only a regular file of at most kMostProfileBytes (a device or a FIFO
// is refused without being waited on). Throws ProfileError naming the path.
PcModel LoadProfile(const std::string& path);
// The profile's "name" field (empty when it has none), read as LoadProfile reads.
std::string LoadProfileName(const std::string& path);

// The machine of the profile at `path`, or null with `error` saying why.
std::unique_ptr<Machine> LoadProfileMachine(const std::string& path, std::string& error);

}  // namespace vk
