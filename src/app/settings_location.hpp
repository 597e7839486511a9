#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace vk {

// Where the program's own files live: the settings directory the launcher
// found, and the current directory, where a file of the same name takes the
// settings directory's place when it reads as one of ours.
struct SettingsLocation {
  // $XDG_CONFIG_HOME/velkarion, else ~/.config/velkarion (SettingsDirectoryFor);
  // empty: none is known, the current directory serves.
  std::filesystem::path directory;
  // Empty: the process's current directory at the moment a file is looked up.
  std::filesystem::path current = {};
};

// A file the program keeps in the settings directory, and how one of that
// name in the current directory is told to be the program's.
struct SettingsFileRule {
  std::string_view name;
  std::uintmax_t most_bytes;  // a larger file is not one of ours
  // The bytes of a regular file of at most `most_bytes` read as one of ours.
  bool (*reads_as_ours)(std::string_view bytes);
};

// The settings directory: $XDG_CONFIG_HOME/velkarion when that is an absolute
// path, else HOME/.config/velkarion; empty when neither names a directory.
std::filesystem::path SettingsDirectoryFor(std::string_view xdg_config_home, std::string_view home);

// The bytes of `path` when, links followed, it is a regular file of at most
// `most_bytes`; empty otherwise (missing, a directory, a pipe, a device, a
// larger file, unreadable).
std::optional<std::string> ReadSmallRegularFile(const std::filesystem::path& path,
                                                std::uintmax_t most_bytes);

// The file named by `rule` to read and write now: the current directory's
// when it reads as ours, else the settings directory's.
std::filesystem::path ChooseSettingsFile(const SettingsLocation& location,
                                         const SettingsFileRule& rule);

// The file to write now, chosen as ChooseSettingsFile does, with the settings
// directory made (each missing directory on its way with permissions 0700)
// when the file lies in it. Sets `error` when the directory cannot be made.
std::filesystem::path SettingsFileToWrite(const SettingsLocation& location,
                                          const SettingsFileRule& rule, std::error_code& error);

}  // namespace vk
