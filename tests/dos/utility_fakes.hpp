#pragma once

// The utilities' host for the tests: the real one on the temporary
// directories the tests make (extended attributes, archives, files made
// beneath a directory), with drive figures and a file system without
// extended attributes to be had on request.

#include <map>
#include <optional>

#include "platform/dos/host_utilities.hpp"

namespace vk::test {

class FakeUtilities : public HostUtilities {
 public:
  bool no_extended_attributes = false;  // as on a FAT or network drive
  // As the host refuses a user who is not root: no record for a file
  // without its write permission.
  bool records_need_write_permission = false;
  bool records_refused = false;         // every record refused
  std::optional<DriveFigures> figures;  // set: every drive has these
  int xattr_reads = 0;

  XattrStatus ReadXattr(const std::filesystem::path& path, const std::string& name,
                        std::string& value) override {
    ++xattr_reads;
    if (no_extended_attributes) return XattrStatus::kUnsupported;
    return HostUtilities::ReadXattr(path, name, value);
  }
  XattrStatus WriteXattr(const std::filesystem::path& path, const std::string& name,
                         std::string_view value) override {
    if (no_extended_attributes) return XattrStatus::kUnsupported;
    const bool writable = (std::filesystem::status(path).permissions() &
                           std::filesystem::perms::owner_write) != std::filesystem::perms::none;
    if (records_refused || (records_need_write_permission && !writable))
      return XattrStatus::kFailed;
    return HostUtilities::WriteXattr(path, name, value);
  }
  std::optional<DriveFigures> Figures(const std::filesystem::path& root) override {
    if (figures) return figures;
    return HostUtilities::Figures(root);
  }
};

}  // namespace vk::test
