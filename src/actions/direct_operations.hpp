#pragma once

// The two actions that use the file system directly instead of the command
// interpreter. Names are code page 437 answers, relative to the current
// directory. Both throw ActionFailure with a one-line reason when refused.

#include <filesystem>
#include <string>
#include <system_error>

namespace vk {

// The host's rename of a file or directory, done in one step that refuses a
// `to` that exists (a file, a directory, even an empty one), so that nothing
// appearing there meanwhile is replaced. The platform implements it.
class PathRenamer {
 public:
  virtual ~PathRenamer() = default;
  virtual std::error_code Rename(const std::filesystem::path& from,
                                 const std::filesystem::path& to) = 0;
};

// Renames a file or directory through `renamer`; refused when `to` already
// exists, so nothing is ever replaced.
void RenamePath(PathRenamer& renamer, const std::string& from, const std::string& to);

// Opens `name` for writing, creating it or cutting it to length zero, and
// closes it at once; refused when `name` is there but is no plain file (a
// directory, a named pipe, a device).
void CreateEmptyFile(const std::string& name);

}  // namespace vk
