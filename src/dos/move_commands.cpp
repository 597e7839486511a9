// MOVE and DELTREE: files moved (renamed where they can be, else copied
// through the one writer and then removed, so no failure loses either), a
// directory renamed, and a tree deleted, each asked for first unless /Y.

#include <filesystem>
#include <string>
#include <vector>

#include "console/cp437.hpp"
#include "dos/commands.hpp"
#include "dos/devices.hpp"
#include "dos/file_copy.hpp"
#include "dos/file_specs.hpp"
#include "dos/invocation.hpp"
#include "dos/session.hpp"
#include "dos/wildcards.hpp"

namespace vk::dos {

namespace fs = std::filesystem;

namespace {

constexpr int kMoveDone = 0;
constexpr int kMoveFailed = 1;

bool IsRealDirectory(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(fs::symlink_status(path, error));
}

// Whether a drive's current directory is `path` or below it.
bool HoldsCurrentDirectory(const Drives& drives, const DosPath& path) {
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (drives.Has(letter) && IsWithin(drives.CurrentDirectory(letter), path)) return true;
  }
  return false;
}

std::string Shown(const Drives& drives, const fs::path& host) {
  return drives.DosFormOfHost(host).value_or(Utf8ToCp437(host.string()));
}

// Moves one file, reporting "FROM => TO [ok]"; false after the message when
// it stays where it was.
bool MoveFile(Invocation& invocation, OverwriteQuestion& question, const DirEntry& entry,
              const fs::path& from, const fs::path& to) {
  const Drives& drives = invocation.session.drives;
  std::error_code error;
  const bool there = fs::exists(fs::symlink_status(to, error));
  if (there && fs::equivalent(from, to, error)) {
    invocation.Say(Msg::kCopiedOntoItself);
    return false;
  }
  bool moved = false;
  if (!there) {
    moved = invocation.host.Rename(from, to, error);
    if (!moved && error != std::errc::cross_device_link) {
      invocation.Say(Msg::kAccessDenied);
      return false;
    }
  }
  if (!moved) {
    // Onto a file there (asked about first), or onto another file system:
    // a copy made whole, then the source removed.
    const CopyFrom source{from, entry.name, std::nullopt};
    if (!CopyFile(invocation, question, source, entry.modified, to)) return false;
    if (!invocation.host.RemoveFile(from, error)) {
      invocation.Say(Msg::kAccessDenied);
      return false;
    }
  }
  invocation.Say(Msg::kMoved, {Shown(drives, from), Shown(drives, to)});
  return true;
}

// MOVE dirname1 dirname2: a directory takes a new name that is not taken.
void MoveDirectory(Invocation& invocation, const DosPath& from, std::string_view to_typed) {
  const Drives& drives = invocation.session.drives;
  Msg failure{};
  const auto to = drives.Resolve(to_typed, failure);
  std::error_code error;
  if (!to || to->exists || HoldsCurrentDirectory(drives, from) ||
      !invocation.host.Rename(drives.HostPath(from), drives.HostPath(to->path), error)) {
    invocation.Say(Msg::kCannotMoveDirectory);
    invocation.session.errorlevel = kMoveFailed;
    return;
  }
  invocation.Say(Msg::kMoved, {drives.DosForm(from), drives.DosForm(to->path)});
  invocation.session.errorlevel = kMoveDone;
}

// What one word of DELTREE names: a file or directory, or with wildcards
// every entry of its directory that matches, hidden and system ones too.
struct Doomed {
  DosPath path;
  std::string shown;  // as the question names it
  bool directory;
};

std::vector<Doomed> DoomedBy(Invocation& invocation, const std::string& typed) {
  const Drives& drives = invocation.session.drives;
  Msg failure{};
  if (DeviceNamed(typed)) return {};
  std::vector<Doomed> doomed;
  if (!HasWildcards(typed)) {
    const auto resolved = drives.Resolve(typed, failure);
    if (resolved && resolved->exists && !resolved->path.parts.empty())
      doomed.push_back(
          {resolved->path, Upper(typed), IsRealDirectory(drives.HostPath(resolved->path))});
    return doomed;
  }
  auto spec = ReadFileSpec(drives, typed, failure);
  if (!spec) return {};
  std::string_view directory_part, name_part;
  Drives::SplitLast(typed, directory_part, name_part);
  for (const DirEntry* entry : MatchingFiles(*spec, true, true)) {
    DosPath path = spec->directory;
    path.parts.push_back(entry->host_name);
    doomed.push_back({path, Upper(std::string(directory_part) + entry->name),
                      entry->IsDirectory() && !entry->link});
  }
  return doomed;
}

// Removes the directory `root` and everything below it, a link as the link
// itself, looking for Ctrl-C at each entry; false when something stayed.
bool RemoveTree(Invocation& invocation, const fs::path& root) {
  std::vector<fs::path> pending = {root};
  std::vector<fs::path> directories;  // parents before their children
  bool whole = true;
  while (!pending.empty()) {
    const fs::path directory = std::move(pending.back());
    pending.pop_back();
    directories.push_back(directory);
    std::error_code error;
    for (fs::directory_iterator it(directory, error), end; !error && it != end;
         it.increment(error)) {
      invocation.out.CheckBreak();
      if (IsRealDirectory(it->path())) {
        pending.push_back(it->path());
      } else {
        std::error_code removed;
        whole &= invocation.host.RemoveFile(it->path(), removed);
      }
    }
    whole &= !error;
  }
  for (auto it = directories.rbegin(); it != directories.rend(); ++it) {
    std::error_code error;
    whole &= fs::remove(*it, error);
  }
  return whole;
}

// A file MOVE takes, found among the words before the target.
struct Moving {
  fs::path from;
  DirEntry entry;
};

// The files the words before the target name, details loaded; a word that
// names none is said.
std::vector<Moving> FilesToMove(Invocation& invocation) {
  const Drives& drives = invocation.session.drives;
  const std::vector<Word>& words = invocation.args.words;
  std::vector<Moving> moving;
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    Msg failure{};
    auto spec = ReadFileSpec(drives, words[i].text, failure);
    const std::vector<DirEntry*> found = spec && !spec->names_directory
                                             ? MatchingFiles(*spec, false, false)
                                             : std::vector<DirEntry*>{};
    if (found.empty()) {
      invocation.Say(Msg::kFileNotFoundNamed, {words[i].text});
      continue;
    }
    for (DirEntry* entry : found) {
      LoadDetails(*entry);
      moving.push_back({drives.HostPath(spec->directory) / entry->host_name, *entry});
    }
  }
  return moving;
}

// MOVE of one directory by its name: true when `typed` names one, moved
// whole (or refused) then; `failure` tells why the name was not found.
bool MovedAsDirectory(Invocation& invocation, const std::string& typed,
                      const std::string& destination, Msg& failure) {
  const Drives& drives = invocation.session.drives;
  if (HasWildcards(typed)) return false;
  const auto source = drives.Resolve(typed, failure);
  if (!source || !source->exists || source->path.parts.empty() ||
      !IsRealDirectory(drives.HostPath(source->path)))
    return false;
  MoveDirectory(invocation, source->path, destination);
  return true;
}

}  // namespace

void RunMove(Invocation& invocation) {
  Session& session = invocation.session;
  session.errorlevel = kMoveFailed;
  if (!invocation.OnlySwitches({"Y", "-Y"}) || !invocation.WordCount(2, SIZE_MAX)) return;
  const Drives& drives = session.drives;
  const std::vector<Word>& words = invocation.args.words;
  const std::string& destination = words.back().text;
  Msg failure{};
  if (words.size() == 2 && MovedAsDirectory(invocation, words[0].text, destination, failure))
    return;
  // Where they go: into a directory, else (one file) a file of that name.
  const auto target = drives.Resolve(destination, failure);
  const bool into_directory =
      target && target->exists && IsRealDirectory(drives.HostPath(target->path));
  std::string_view directory_part, name_part;
  Drives::SplitLast(destination, directory_part, name_part);
  const auto parent = drives.Resolve(directory_part, failure);
  if (!into_directory &&
      (!parent || !parent->exists || !IsValidNewName(name_part) || HasWildcards(name_part))) {
    invocation.Say(PathFailure(failure, Msg::kPathNotFound));
    return;
  }
  const std::vector<Moving> moving = FilesToMove(invocation);
  if (moving.empty()) return;
  if (moving.size() > 1 && !into_directory) {
    invocation.Say(Msg::kMoveManyIntoOne);
    return;
  }
  OverwriteQuestion question(invocation);
  bool all_moved = true;
  for (const Moving& item : moving) {
    invocation.out.CheckBreak();
    const fs::path to = into_directory ? drives.HostPath(target->path) / item.entry.host_name
                                       : drives.HostPath(parent->path) / Cp437ToHostText(name_part);
    all_moved &= MoveFile(invocation, question, item.entry, item.from, to);
  }
  if (all_moved) session.errorlevel = kMoveDone;
}

void RunDeltree(Invocation& invocation) {
  if (!invocation.OnlySwitches({"Y"}) || !invocation.WordCount(1, SIZE_MAX)) return;
  const Drives& drives = invocation.session.drives;
  const bool ask = !invocation.HasSwitch("Y");
  for (const Word& word : invocation.args.words) {
    for (const Doomed& item : DoomedBy(invocation, word.text)) {
      invocation.out.CheckBreak();
      if (item.directory && HoldsCurrentDirectory(drives, item.path)) {
        invocation.Say(Msg::kRemoveCurrentDirectory, {item.shown});
        continue;
      }
      const Msg question = item.directory ? Msg::kDeltreeDirectory : Msg::kDeltreeFile;
      if (ask && invocation.AskLetter(Message(question, {item.shown}) + " ", "YN") != 'Y') continue;
      invocation.Say(Msg::kDeleting, {item.shown});
      const fs::path host = drives.HostPath(item.path);
      std::error_code error;
      if (!(item.directory ? RemoveTree(invocation, host)
                           : invocation.host.RemoveFile(host, error)))
        invocation.Say(Msg::kAccessDenied);
    }
  }
}

}  // namespace vk::dos
