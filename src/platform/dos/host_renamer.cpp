#include "platform/dos/host_renamer.hpp"

#include "platform/dos/host_files.hpp"

namespace vk {

std::error_code HostRenamer::Rename(const std::filesystem::path& from,
                                    const std::filesystem::path& to) {
  std::error_code error;
  RenameWithoutReplacing(from, to, error);
  return error;
}

}  // namespace vk
