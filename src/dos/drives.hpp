#pragma once

// The drive letters, the current drive and a current directory per drive, and
// the DOS paths typed at the prompt resolved to host paths.

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/directory_entries.hpp"
#include "dos/dos_host.hpp"
#include "dos/messages.hpp"

namespace vk::dos {

// A place on a drive: the host names of the directories from its root down.
struct DosPath {
  char drive = 'C';
  std::vector<std::string> parts;
};

// A typed path resolved: where it is, and whether every part of it exists.
struct Resolved {
  DosPath path;
  bool exists = false;
};

// A failure of Drives::Resolve as a command reports it: kInvalidDrive and
// kAmbiguousName as they are, any other as `otherwise`.
Msg PathFailure(Msg failure, Msg otherwise);

// Whether `inner` is `outer` or a directory below it.
bool IsWithin(const DosPath& inner, const DosPath& outer);

class Drives {
 public:
  // The drive holding `working_directory` becomes current, with that
  // directory as its current one; the other drives start at their roots.
  Drives(const std::vector<DosDrive>& drives, const std::filesystem::path& working_directory);

  bool Has(char letter) const;
  char Current() const { return current_; }
  void SetCurrent(char letter);  // Pre: Has(letter)
  const DosPath& CurrentDirectory(char letter) const;
  void SetCurrentDirectory(const DosPath& path);

  std::filesystem::path HostPath(const DosPath& path) const;
  // "C:\home\user", the host names in code page 437.
  std::string DosForm(const DosPath& path) const;
  // The DOS form of a host path, by the drive whose root holds it (the
  // longest); nullopt when no drive holds it.
  std::optional<std::string> DosFormOfHost(const std::filesystem::path& host) const;

  // Resolves a typed path (code page 437): "X:" starts on drive X at its
  // current directory, "\" at the root; "." stays, ".." goes up, "..." two up.
  // Each part is matched against the host's entries in any case, an exact
  // match first, and by its 8.3 alias. A part that does not exist is taken as
  // typed, and so is everything after it. Fails with kInvalidDrive for a
  // letter with no drive, kPathNotFound for a path above the root,
  // kAmbiguousName for a part that several entries match in any case and
  // none exactly.
  std::optional<Resolved> Resolve(std::string_view typed, Msg& failure) const;

  // Splits a typed path before its last part: "C:\DOS\*.EXE" gives
  // "C:\DOS\" and "*.EXE"; "C:" gives "C:" and "".
  static void SplitLast(std::string_view typed, std::string_view& directory,
                        std::string_view& name);

  // The host the directories are read through; set before anything is
  // resolved.
  void SetHost(DosUtilityHost& host) { host_ = &host; }
  // The directory at `directory` held open; nullptr with `error` when it
  // cannot be.
  DirectoryRef OpenDirectory(const std::filesystem::path& directory, std::error_code& error) const;
  // ReadDirectory of the directory at `directory`; none when it cannot be
  // opened.
  std::vector<DirEntry> ReadEntries(const std::filesystem::path& directory,
                                    std::error_code& error) const;

 private:
  struct Drive {
    bool present = false;
    std::filesystem::path root;
    DosPath current;
  };
  const Drive& At(char letter) const;

  std::array<Drive, 26> drives_;
  char current_ = 'C';
  DosUtilityHost* host_ = nullptr;
  // The numbered aliases given in the run, for every directory read.
  std::unique_ptr<AliasBook> aliases_ = std::make_unique<AliasBook>();
};

}  // namespace vk::dos
