#pragma once

// A classic PC described by a profile (JSON, see profiles/README.md).

#include <stdexcept>
#include <string>
#include <string_view>

#include "machine/model_machine.hpp"

namespace vk {

class ProfileError : public std::runtime_error {
 public:
  explicit ProfileError(const std::string& what) : std::runtime_error(what) {}
};

// Throws ProfileError naming the field at fault; never lets an error of the
// JSON library through.
PcModel ParseProfile(std::string_view json_text);
// The profile's "name" field (empty when it has none or it is not a text);
// throws as ParseProfile does, since only a profile that loads is described.
std::string ProfileName(std::string_view json_text);

class ProfileMachine : public ModelMachine {
 public:
  explicit ProfileMachine(PcModel model) : ModelMachine(std::move(model)) {}
};

}  // namespace vk
