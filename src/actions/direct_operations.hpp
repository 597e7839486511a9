#pragma once

// The two actions that use the file system directly instead of the command
// interpreter. Names are code page 437 answers, relative to the current
// directory. Both throw ActionFailure with a one-line reason when refused.

#include <string>

namespace vk {

// Renames a file or directory; refused when `to` already exists, so nothing
// is ever replaced.
void RenamePath(const std::string& from, const std::string& to);

// Opens `name` for writing, creating it or cutting it to length zero, and
// closes it at once; refused when `name` is there but is no plain file (a
// directory, a named pipe, a device).
void CreateEmptyFile(const std::string& name);

}  // namespace vk
