#pragma once

#include <filesystem>
#include <system_error>

#include "actions/direct_operations.hpp"

namespace vk {

// The rename of menu " E ": the DOS layer's, which never replaces.
class HostRenamer final : public PathRenamer {
 public:
  std::error_code Rename(const std::filesystem::path& from,
                         const std::filesystem::path& to) override;
};

}  // namespace vk
