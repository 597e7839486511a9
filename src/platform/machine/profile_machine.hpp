#pragma once

// A classic PC described by a profile file (JSON, see profiles/README.md).

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/machine/model_machine.hpp"

namespace vk {

class ProfileError : public std::runtime_error {
 public:
  explicit ProfileError(const std::string& what) : std::runtime_error(what) {}
};

// A profile is read whole; a larger file is refused.
inline constexpr std::size_t kMostProfileBytes = std::size_t{1024} * 1024;

// Throws ProfileError naming the field at fault; never lets an error of the
// JSON library through.
PcModel ParseProfile(std::string_view json_text);
// Reads only a regular file of at most kMostProfileBytes (a device or a FIFO
// is refused without being waited on). Throws ProfileError naming the path.
PcModel LoadProfile(const std::string& path);
// The profile's "name" field (empty when it has none), read as LoadProfile reads.
std::string LoadProfileName(const std::string& path);

class ProfileMachine : public ModelMachine {
 public:
  explicit ProfileMachine(PcModel model) : ModelMachine(std::move(model)) {}
};

// The machine of the profile at `path`, or null with `error` saying why.
std::unique_ptr<Machine> LoadProfileMachine(const std::string& path, std::string& error);

}  // namespace vk
