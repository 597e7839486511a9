#pragma once

#include "dos/utility_host.hpp"

namespace vk {

// The DOS commands' view of this host: directories held open by a
// descriptor, extended attributes through the xattr calls, drive figures
// from statvfs, directory walks with openat that never pass through a
// symbolic link, and ZIP archives through libzip, loaded when first needed.
class HostUtilities : public DosUtilityHost {
 public:
  std::unique_ptr<HostDirectory> OpenDirectory(const std::filesystem::path& path,
                                               std::error_code& error) override;
  XattrStatus ReadXattr(const std::filesystem::path& path, const std::string& name,
                        std::string& value) override;
  XattrStatus WriteXattr(const std::filesystem::path& path, const std::string& name,
                         std::string_view value) override;
  std::filesystem::perms NewFilePermissions() override;
  std::optional<DriveFigures> Figures(const std::filesystem::path& root) override;
  std::optional<std::uint64_t> FileSystemOf(const std::filesystem::path& path) override;
  std::unique_ptr<FileWriter> WriteBeneath(const std::filesystem::path& root,
                                           const std::vector<std::string>& parts,
                                           const std::string& name,
                                           std::error_code& error) override;
  bool MakeDirectoriesBeneath(const std::filesystem::path& root,
                              const std::vector<std::string>& parts,
                              std::error_code& error) override;
  std::unique_ptr<ZipReader> OpenZip(const std::filesystem::path& path,
                                     std::string& error) override;
  std::unique_ptr<ZipWriter> WriteZip(const std::filesystem::path& path,
                                      std::string& error) override;
};

}  // namespace vk
