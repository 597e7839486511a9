#pragma once

// A typed file specification ("C:\DOS\*.EXE", "notes.txt", "sub") as the
// directory it names and the entries of that directory it matches.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/directory_entries.hpp"
#include "dos/dos_host.hpp"
#include "dos/drives.hpp"
#include "dos/messages.hpp"

namespace vk::dos {

struct FileSpec {
  DosPath directory;
  std::string pattern;            // the last part as typed; "*.*" when a directory was named
  bool names_directory = false;   // the whole spec was an existing directory
  DirectoryRef where;             // `directory` held open; nullptr when it could not be
  std::vector<DirEntry> entries;  // every entry of `directory`
  bool ambiguous = false;         // set by MatchingFiles: the name fits several entries
};

// Reads the directory a spec names. Fails with kInvalidDrive, or
// kPathNotFound when the directory part does not exist.
std::optional<FileSpec> ReadFileSpec(const Drives& drives, std::string_view typed, Msg& failure);

// Whether `entry` answers to `pattern`: without wildcards its host name, its
// shown name or its alias in any case; with them, DOS's wildcard rules. For
// listings, which show every case variant of a name.
bool EntryMatches(std::string_view pattern, const DirEntry& entry);

// Where in `entries` the entries a command acts on for `pattern` are: with
// wildcards every one that matches; without, the one entry FindEntry gives,
// none when the name is ambiguous (`ambiguous` is then set).
std::vector<std::size_t> NamedEntries(const std::vector<DirEntry>& entries,
                                      std::string_view pattern, bool& ambiguous);

// The entries of `spec` its pattern names (NamedEntries): plain entries only
// (not directories) unless `directories`; hidden and system ones only if
// `hidden`.
std::vector<DirEntry*> MatchingFiles(FileSpec& spec, bool directories, bool hidden);

// Opens a plain file through the host; anything else (a directory, a device,
// a pipe) is refused here already, so the host is never asked to open it.
std::unique_ptr<HostFile> OpenPlainFile(DosHost& host, const std::filesystem::path& path,
                                        FileOpen mode);

// Whether a typed name can be a host file name: no wildcard, separator or
// character DOS refuses in a name.
bool IsValidNewName(std::string_view name);
// The same for a typed target pattern, whose wildcards are allowed.
bool IsValidPattern(std::string_view pattern);
// Whether a name made from a host name (by a wildcard target) can name a
// file in a directory: not empty, "." or "..".
bool IsHostName(std::string_view name);

}  // namespace vk::dos
