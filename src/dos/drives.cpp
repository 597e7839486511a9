#include "dos/drives.hpp"

#include <algorithm>

#include "console/cp437.hpp"
#include "console/draw.hpp"
#include "dos/directory_entries.hpp"
#include "dos/text.hpp"
#include "dos/wildcards.hpp"

namespace vk::dos {

namespace fs = std::filesystem;

namespace {

int IndexOf(char letter) {
  const char upper = draw::UpperAscii(letter);
  return upper >= 'A' && upper <= 'Z' ? upper - 'A' : -1;
}

// The name of `directory` that equals `typed` (code page 437, `host` in the
// host's text) in any case, as FindEntry takes one where no alias can
// match: nullopt when none does, or when several do (`ambiguous` is then
// set). Only the names are listed, without their entries.
std::optional<std::string> MatchName(const Drives& drives, const fs::path& directory,
                                     std::string_view typed, const std::string& host,
                                     bool& ambiguous) {
  std::error_code error;
  const DirectoryRef opened = drives.OpenDirectory(directory, error);
  if (opened == nullptr) return std::nullopt;
  std::optional<std::string> found;
  opened->host->List([&](std::string_view name, EntryKind) {
    if (!SameText(name, host) && !SameText(Utf8ToCp437(name), typed)) return;
    ambiguous = ambiguous || found.has_value();
    found = std::string(name);
  });
  if (ambiguous) return std::nullopt;
  return found;
}

// The host name of `typed` inside `directory`: the exact name when it
// exists, else the one matching entry's; nullopt when there is none, or
// when several match (`ambiguous` is then set).
std::optional<std::string> MatchPart(const Drives& drives, const fs::path& directory,
                                     std::string_view typed, bool& ambiguous) {
  const std::string host = Cp437ToHostText(typed);
  std::error_code error;
  if (fs::exists(fs::symlink_status(directory / host, error))) return host;
  // No alias holds a wildcard, so a name with one is looked for among the
  // names alone.
  if (HasWildcards(typed)) return MatchName(drives, directory, typed, host, ambiguous);
  const std::vector<DirEntry> entries = drives.ReadEntries(directory, error);
  if (const DirEntry* entry = FindEntry(entries, typed, &ambiguous)) return entry->host_name;
  return std::nullopt;
}

// The parts of `path` below `root`, or nullopt when `root` does not hold it.
std::optional<std::vector<std::string>> PartsBelow(const fs::path& root, const fs::path& path) {
  auto r = root.begin();
  auto p = path.begin();
  for (; r != root.end(); ++r, ++p) {
    if (r->empty()) continue;  // a trailing slash of the root
    if (p == path.end() || *r != *p) return std::nullopt;
  }
  std::vector<std::string> parts;
  for (; p != path.end(); ++p) {
    if (!p->empty() && *p != ".") parts.push_back(p->string());
  }
  return parts;
}

// "..", "...": each dot after the first goes up a directory; false when
// that goes above the root.
bool GoUp(DosPath& path, std::size_t levels) {
  if (levels > path.parts.size()) return false;
  path.parts.resize(path.parts.size() - levels);
  return true;
}

}  // namespace

bool IsWithin(const DosPath& inner, const DosPath& outer) {
  if (inner.drive != outer.drive || inner.parts.size() < outer.parts.size()) return false;
  return std::equal(outer.parts.begin(), outer.parts.end(), inner.parts.begin());
}

Msg PathFailure(Msg failure, Msg otherwise) {
  return failure == Msg::kInvalidDrive || failure == Msg::kAmbiguousName ? failure : otherwise;
}

Drives::Drives(const std::vector<DosDrive>& drives, const fs::path& working_directory) {
  for (const DosDrive& drive : drives) {
    const int index = IndexOf(drive.letter);
    if (index < 0) continue;
    Drive& slot = drives_[static_cast<std::size_t>(index)];
    slot.present = true;
    slot.root = drive.root;
    slot.current.drive = static_cast<char>('A' + index);
  }
  std::size_t best_length = 0;
  bool found = false;
  for (Drive& drive : drives_) {
    if (!drive.present) continue;
    const auto parts = PartsBelow(drive.root, working_directory);
    const std::size_t length = drive.root.native().size();
    if (parts && (!found || length > best_length)) {
      found = true;
      best_length = length;
      current_ = drive.current.drive;
      drive.current.parts = *parts;
    }
  }
  if (!found) {
    for (const Drive& drive : drives_) {
      if (drive.present) {
        current_ = drive.current.drive;
        break;
      }
    }
  }
  // Only the drive chosen keeps the working directory.
  for (Drive& drive : drives_) {
    if (drive.current.drive != current_) drive.current.parts.clear();
  }
}

bool Drives::Has(char letter) const {
  const int index = IndexOf(letter);
  return index >= 0 && drives_[static_cast<std::size_t>(index)].present;
}

const Drives::Drive& Drives::At(char letter) const {
  return drives_[static_cast<std::size_t>(IndexOf(letter))];
}

void Drives::SetCurrent(char letter) {
  current_ = draw::UpperAscii(letter);
}

const DosPath& Drives::CurrentDirectory(char letter) const {
  return At(letter).current;
}

void Drives::SetCurrentDirectory(const DosPath& path) {
  drives_[static_cast<std::size_t>(IndexOf(path.drive))].current = path;
}

fs::path Drives::HostPath(const DosPath& path) const {
  fs::path host = At(path.drive).root;
  for (const std::string& part : path.parts) host /= part;
  return host;
}

std::string Drives::DosForm(const DosPath& path) const {
  std::string form = std::string(1, path.drive) + ":\\";
  for (std::size_t i = 0; i < path.parts.size(); ++i) {
    if (i > 0) form += '\\';
    form += Utf8ToCp437(path.parts[i]);
  }
  return form;
}

std::optional<std::string> Drives::DosFormOfHost(const fs::path& host) const {
  std::optional<DosPath> best;
  std::size_t best_length = 0;
  for (const Drive& drive : drives_) {
    if (!drive.present) continue;
    const auto parts = PartsBelow(drive.root, host.lexically_normal());
    if (parts && (!best || drive.root.native().size() > best_length)) {
      best = DosPath{drive.current.drive, *parts};
      best_length = drive.root.native().size();
    }
  }
  if (!best) return std::nullopt;
  return DosForm(*best);
}

void Drives::SplitLast(std::string_view typed, std::string_view& directory,
                       std::string_view& name) {
  std::size_t cut = typed.rfind('\\');
  if (cut == std::string_view::npos) {
    cut = typed.size() >= 2 && typed[1] == ':' ? 2 : 0;
  } else {
    ++cut;
  }
  directory = typed.substr(0, cut);
  name = typed.substr(cut);
}

DirectoryRef Drives::OpenDirectory(const fs::path& directory, std::error_code& error) const {
  if (host_ == nullptr) {
    error = std::make_error_code(std::errc::no_such_device);
    return nullptr;
  }
  auto opened = host_->OpenDirectory(directory, error);
  if (opened == nullptr) return nullptr;
  return MakeDirectoryRef(std::move(opened), aliases_.get());
}

std::vector<DirEntry> Drives::ReadEntries(const fs::path& directory, std::error_code& error) const {
  const DirectoryRef opened = OpenDirectory(directory, error);
  if (opened == nullptr) return {};
  return ReadDirectory(opened);
}

std::optional<Resolved> Drives::Resolve(std::string_view typed, Msg& failure) const {
  Resolved resolved;
  char letter = current_;
  if (typed.size() >= 2 && typed[1] == ':') {
    if (!Has(typed[0])) {
      failure = Msg::kInvalidDrive;
      return std::nullopt;
    }
    letter = draw::UpperAscii(typed[0]);
    typed.remove_prefix(2);
  }
  resolved.path.drive = letter;
  if (!typed.empty() && typed.front() == '\\') {
    typed.remove_prefix(1);
  } else {
    resolved.path.parts = At(letter).current.parts;
  }
  bool exists = true;
  fs::path host = HostPath(resolved.path);
  std::error_code error;
  exists = fs::exists(host, error);
  while (!typed.empty()) {
    const std::size_t slash = typed.find('\\');
    const std::string_view part = typed.substr(0, slash);
    typed.remove_prefix(slash == std::string_view::npos ? typed.size() : slash + 1);
    if (part.empty() || part == ".") continue;
    if (part.find_first_not_of('.') == std::string_view::npos) {
      if (!GoUp(resolved.path, part.size() - 1)) {
        failure = Msg::kPathNotFound;
        return std::nullopt;
      }
      host = HostPath(resolved.path);
      exists = fs::exists(host, error);
      continue;
    }
    std::optional<std::string> match;
    bool ambiguous = false;
    if (exists) match = MatchPart(*this, host, part, ambiguous);
    if (ambiguous) {
      failure = Msg::kAmbiguousName;
      return std::nullopt;
    }
    exists = match.has_value();
    resolved.path.parts.push_back(match ? *match : Cp437ToHostText(part));
    host /= resolved.path.parts.back();
  }
  resolved.exists = exists;
  return resolved;
}

}  // namespace vk::dos
