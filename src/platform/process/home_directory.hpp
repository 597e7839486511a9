#pragma once

#include <string>

namespace vk {

// The user's home directory: HOME when it is set and not empty, else the one
// the password database gives; empty when neither does.
std::string HomeDirectory();

}  // namespace vk
