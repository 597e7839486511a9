#pragma once

// Directories of the host held open by a descriptor, as the DOS layer reads
// them: listed with getdents64, their entries looked at with fstatat and
// their extended attributes read with getxattrat, each relative to the
// descriptor.

#include <filesystem>
#include <memory>
#include <system_error>

#include "dos/utility_host.hpp"

namespace vk {

// The directory at `path`, or nullptr with `error`.
std::unique_ptr<HostDirectory> OpenHostDirectory(const std::filesystem::path& path,
                                                 std::error_code& error);

// Whether getxattrat is tried (it is, until the kernel says it has none);
// the tests turn it off to take the way older kernels are asked.
void UseXattrAt(bool use);

}  // namespace vk
