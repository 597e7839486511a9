// Where a command word that is not in the command table leads: a batch file
// or a host program, found as DOS searches (the current directory, then
// PATH), except that host programs are never taken from the current
// directory.

#include <filesystem>

#include "console/cp437.hpp"
#include "dos/directory_entries.hpp"
#include "dos/shell.hpp"
#include "dos/text.hpp"

namespace vk::dos {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kBatchExtension = ".BAT";

bool IsRunnable(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  constexpr fs::perms kExecute =
      fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  return !error && fs::is_regular_file(status) &&
         (status.permissions() & kExecute) != fs::perms::none;
}

bool IsPlainFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

bool HasBatchExtension(std::string_view name) {
  return name.size() > kBatchExtension.size() &&
         SameText(name.substr(name.size() - kBatchExtension.size()), kBatchExtension);
}

// The name a batch file of `command` has: the command itself when it ends
// in .BAT, else with .BAT added; empty when it has another extension.
std::string BatchName(std::string_view command) {
  if (HasBatchExtension(command)) return std::string(command);
  const std::size_t dot = command.rfind('.');
  if (dot != std::string_view::npos && command.find('\\', dot) == std::string_view::npos) return {};
  return std::string(command) + std::string(kBatchExtension);
}

// The entry of `directory` named `name` (code page 437): the exact host
// spelling first, then as FindEntry matches it. The directory is read only
// when the exact name is not there, and only once for both names.
class DirectoryLookup {
 public:
  DirectoryLookup(const Drives& drives, fs::path directory)
      : drives_(drives), directory_(std::move(directory)) {}
  std::optional<fs::path> Find(std::string_view name) {
    if (name.empty()) return std::nullopt;
    std::error_code error;
    fs::path exact = directory_ / Cp437ToHostText(name);
    if (fs::exists(exact, error)) return exact;
    if (!read_) {
      entries_ = drives_.ReadEntries(directory_, error);
      read_ = true;
    }
    const DirEntry* entry = FindEntry(entries_, name);
    if (entry == nullptr) return std::nullopt;
    return directory_ / entry->host_name;
  }

 private:
  const Drives& drives_;
  fs::path directory_;
  bool read_ = false;
  std::vector<DirEntry> entries_;
};

// A command with a drive or directory part: its batch file, else the
// program, there alone.
std::optional<CommandFile> FindNamedFile(const Drives& drives, std::string_view command,
                                         const std::string& batch_name) {
  Msg failure{};
  if (!batch_name.empty()) {
    const auto resolved = drives.Resolve(batch_name, failure);
    if (resolved && resolved->exists && IsPlainFile(drives.HostPath(resolved->path)))
      return CommandFile{drives.HostPath(resolved->path), true};
  }
  const auto resolved = drives.Resolve(command, failure);
  if (!resolved || !resolved->exists || HasBatchExtension(command)) return std::nullopt;
  const fs::path path = drives.HostPath(resolved->path);
  if (IsRunnable(path)) return CommandFile{path, false};
  return std::nullopt;
}

// One directory of PATH: the program, else the batch file.
std::optional<CommandFile> FindInPathDirectory(const Drives& drives, std::string_view directory,
                                               std::string_view command,
                                               const std::string& batch_name) {
  Msg failure{};
  const auto resolved = drives.Resolve(directory, failure);
  if (!resolved || !resolved->exists) return std::nullopt;
  DirectoryLookup lookup(drives, drives.HostPath(resolved->path));
  // A name ending in .BAT is a batch file, whatever the host lets run.
  if (!HasBatchExtension(command)) {
    if (const auto program = lookup.Find(command); program && IsRunnable(*program))
      return CommandFile{*program, false};
  }
  if (const auto batch = lookup.Find(batch_name); batch && IsPlainFile(*batch))
    return CommandFile{*batch, true};
  return std::nullopt;
}

}  // namespace

std::optional<fs::path> Shell::FindProgram(std::string_view command) const {
  const std::optional<CommandFile> found = FindCommandFile(command);
  if (!found || found->batch) return std::nullopt;
  return found->path;
}

std::optional<CommandFile> Shell::FindCommandFile(std::string_view command) const {
  const Drives& drives = session_.drives;
  const std::string batch_name = BatchName(command);
  if (command.find_first_of("\\:") != std::string_view::npos)
    return FindNamedFile(drives, command, batch_name);
  DirectoryLookup current(drives, drives.HostPath(drives.CurrentDirectory(drives.Current())));
  if (const auto batch = current.Find(batch_name); batch && IsPlainFile(*batch))
    return CommandFile{*batch, true};
  const std::string path_value = session_.environment.Get("PATH").value_or("");
  std::string_view search = path_value;
  while (!search.empty()) {
    const std::size_t semicolon = search.find(';');
    const std::string_view directory = TrimBlanks(search.substr(0, semicolon));
    search.remove_prefix(semicolon == std::string_view::npos ? search.size() : semicolon + 1);
    if (directory.empty()) continue;
    if (auto found = FindInPathDirectory(drives, directory, command, batch_name)) return found;
  }
  return std::nullopt;
}

}  // namespace vk::dos
