#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace vk {

// Replaces the file at `path` with `bytes` in one step, so a failed write
// (full disk, file-size limit) leaves the old file whole and no new one half
// written. The bytes go to a temporary file created exclusively under a unique
// name beside the file, which is then renamed over it. When `path` is a
// symbolic link, the file it leads to is replaced and the link stays. An
// existing file's permissions carry over. Returns the reason on failure; the
// temporary file is gone either way.
std::error_code ReplaceFile(const std::filesystem::path& path, std::string_view bytes);

// Writes `bytes` into the file a host option names (--report FILE,
// --png-dump FILE) without ever changing what kind of file the name is: a
// regular file, or none yet, is replaced in one step (ReplaceFile); one whose
// directory takes no new file is written in place when it can be; anything
// else that exists (a device, a pipe, a terminal, a name that leads to an
// open descriptor such as /dev/stdout) is written into directly, as a shell's
// redirection would. A directory is refused. Returns the reason on failure.
std::error_code WriteOutputFile(const std::filesystem::path& path, std::string_view bytes);

// Creates the file at `path` holding `bytes`, only when nothing of that name
// exists (not even a link, which is never followed). On failure, a file it
// began is removed, so nothing was there before and nothing is after.
std::error_code CreateNewFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace vk
