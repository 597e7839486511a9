#include "dos/file_specs.hpp"

#include <algorithm>
#include <filesystem>

#include "console/cp437.hpp"
#include "dos/text.hpp"
#include "dos/wildcards.hpp"

namespace vk::dos {

namespace fs = std::filesystem;

std::optional<FileSpec> ReadFileSpec(const Drives& drives, std::string_view typed, Msg& failure) {
  FileSpec spec;
  std::error_code error;
  const auto whole = drives.Resolve(typed, failure);
  // A last part several entries fit is a pattern still: a listing shows them
  // all, a command that acts on one refuses it (MatchingFiles).
  if (!whole && failure != Msg::kAmbiguousName) return std::nullopt;
  if (whole && whole->exists && fs::is_directory(drives.HostPath(whole->path), error)) {
    spec.directory = whole->path;
    spec.pattern = "*.*";
    spec.names_directory = true;
  } else {
    std::string_view directory_part, name_part;
    Drives::SplitLast(typed, directory_part, name_part);
    const auto directory = drives.Resolve(directory_part, failure);
    if (!directory) return std::nullopt;
    if (!directory->exists || !fs::is_directory(drives.HostPath(directory->path), error)) {
      failure = Msg::kPathNotFound;
      return std::nullopt;
    }
    spec.directory = directory->path;
    spec.pattern = std::string(name_part);
  }
  spec.where = drives.OpenDirectory(drives.HostPath(spec.directory), error);
  if (spec.where != nullptr) spec.entries = ReadDirectory(spec.where);
  return spec;
}

bool EntryMatches(std::string_view pattern, const DirEntry& entry) {
  if (!HasWildcards(pattern)) {
    return entry.host_name == Cp437ToHostText(pattern) || SameText(entry.name, pattern) ||
           SameText(entry.alias, pattern);
  }
  return WildcardMatch(pattern, entry.is_short ? entry.alias : entry.name, entry.is_short);
}

std::vector<std::size_t> NamedEntries(const std::vector<DirEntry>& entries,
                                      std::string_view pattern, bool& ambiguous) {
  std::vector<std::size_t> named;
  if (!HasWildcards(pattern)) {
    if (const DirEntry* one = FindEntry(entries, pattern, &ambiguous))
      named.push_back(static_cast<std::size_t>(one - entries.data()));
    return named;
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (EntryMatches(pattern, entries[i])) named.push_back(i);
  }
  return named;
}

std::vector<DirEntry*> MatchingFiles(FileSpec& spec, bool directories, bool hidden) {
  std::vector<DirEntry*> found;
  for (const std::size_t i : NamedEntries(spec.entries, spec.pattern, spec.ambiguous)) {
    DirEntry& entry = spec.entries[i];
    if (entry.IsDirectory() && !directories) continue;
    if (!hidden && entry.IsHiddenOrSystem()) continue;
    found.push_back(&entry);
  }
  return found;
}

std::unique_ptr<HostFile> OpenPlainFile(DosHost& host, const fs::path& path, FileOpen mode) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (!fs::is_regular_file(status)) return nullptr;
  return host.Open(path, mode, error);
}

namespace {

bool HasOnlyNameCharacters(std::string_view name, std::string_view refused) {
  return std::none_of(name.begin(), name.end(), [refused](char c) {
    return static_cast<unsigned char>(c) < 32 || refused.find(c) != std::string_view::npos;
  });
}

}  // namespace

bool IsValidNewName(std::string_view name) {
  return IsHostName(name) && HasOnlyNameCharacters(name, "\\/:*?\"<>|");
}

bool IsValidPattern(std::string_view pattern) {
  return !pattern.empty() && HasOnlyNameCharacters(pattern, "\\/:\"<>|");
}

bool IsHostName(std::string_view name) {
  return !name.empty() && name != "." && name != "..";
}

}  // namespace vk::dos
