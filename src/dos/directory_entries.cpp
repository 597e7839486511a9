#include "dos/directory_entries.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "console/cp437.hpp"
#include "dos/text.hpp"

namespace vk::dos {

namespace fs = std::filesystem;

namespace {

bool IsShortNameCharacter(char c) {
  const auto code = static_cast<unsigned char>(c);
  if (code >= 128 || code <= 32) return false;
  if (std::isalnum(code)) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

// A character of a long name as it goes into an alias: invalid ones become _.
char AliasCharacter(char c) {
  return IsShortNameCharacter(c) ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                                 : '_';
}

struct AliasParts {
  std::string basis;  // up to 6 characters before the ~N
  std::string ext;    // up to 3
};

AliasParts PartsOf(std::string_view name) {
  std::string stripped;
  for (char c : name) {
    if (c != ' ') stripped += c;
  }
  const std::size_t lead = stripped.find_first_not_of('.');
  stripped.erase(0, lead == std::string::npos ? stripped.size() : lead);
  const std::size_t dot = stripped.rfind('.');
  AliasParts parts;
  for (std::size_t i = 0; i < std::min(dot, stripped.size()) && parts.basis.size() < 6; ++i) {
    if (stripped[i] != '.') parts.basis += AliasCharacter(stripped[i]);
  }
  if (dot != std::string::npos) {
    for (std::size_t i = dot + 1; i < stripped.size() && parts.ext.size() < 3; ++i)
      parts.ext += AliasCharacter(stripped[i]);
  }
  if (parts.basis.empty()) parts.basis = "_";
  return parts;
}

std::string NumberedAlias(const AliasParts& parts, unsigned number) {
  const std::string tail = "~" + std::to_string(number);
  const std::size_t room = tail.size() < 8 ? 8 - tail.size() : 0;
  std::string alias = parts.basis.substr(0, room) + tail;
  if (!parts.ext.empty()) alias += "." + parts.ext;
  return alias;
}

// A host name that begins with a dot: hidden, whatever else is kept.
bool IsDotName(std::string_view host_name) {
  return host_name.size() > 1 && host_name.front() == '.' && host_name != "..";
}

// What a directory's reading tells without asking for more: the kind of
// entry (known from the directory itself unless it is a link) and the name.
DirEntry MakeEntry(std::string path, std::string host_name, bool directory) {
  DirEntry out;
  out.name = Utf8ToCp437(host_name);
  out.bits = directory ? attr::kDirectory : attr::kArchive;  // DOS marks new files for backup
  if (IsDotName(host_name)) out.bits |= attr::kHidden;
  out.path = std::move(path);
  out.host_name = std::move(host_name);
  return out;
}

// Whether a directory's entry is a directory; a dangling link is the link.
bool IsDirectoryEntry(const fs::directory_entry& entry) {
  std::error_code error;
  const bool directory = entry.is_directory(error);
  return directory && !error;
}

}  // namespace

bool IsShortName(std::string_view name) {
  if (name == "." || name == "..") return true;
  const std::size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view ext =
      dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  if (dot != std::string_view::npos && ext.empty()) return false;
  return std::all_of(base.begin(), base.end(), IsShortNameCharacter) &&
         std::all_of(ext.begin(), ext.end(), IsShortNameCharacter);
}

void AssignAliases(std::vector<DirEntry>& entries) {
  std::unordered_set<std::string> taken;
  taken.reserve(entries.size() * 2);
  for (DirEntry& entry : entries) {
    entry.alias.clear();
    entry.is_short = false;
    if (IsShortName(entry.name) && taken.insert(Upper(entry.name)).second) {
      entry.alias = Upper(entry.name);
      entry.is_short = true;
    }
  }
  // The next number to try for each basis, so a directory of thousands of
  // similar names costs one look-up per name, not one per number.
  std::unordered_map<std::string, unsigned> next_number;
  for (DirEntry& entry : entries) {
    if (!entry.alias.empty()) continue;
    const AliasParts parts = PartsOf(entry.name);
    unsigned& number = next_number.try_emplace(parts.basis + "." + parts.ext, 1).first->second;
    std::string alias;
    do alias = NumberedAlias(parts, number++);
    while (!taken.insert(alias).second && number < 10000000);
    entry.alias = std::move(alias);
  }
}

std::uint8_t DirEntry::Attributes() const {
  if (kept != nullptr) {
    constexpr std::uint8_t kKeptBits = attr::kArchive | attr::kSystem | attr::kHidden;
    if (const auto stored = std::exchange(kept, nullptr)->Of(path)) {
      bits = static_cast<std::uint8_t>((bits & ~kKeptBits) | (*stored & kKeptBits));
      if (IsDotName(host_name)) bits |= attr::kHidden;
    }
  }
  return bits;
}

void LoadDetails(DirEntry& entry) {
  if (entry.details) return;
  entry.details = true;
  std::error_code error;
  fs::file_status status = fs::status(entry.path, error);
  if (error) status = fs::symlink_status(entry.path, error);  // a dangling link: the link itself
  if ((status.permissions() & fs::perms::owner_write) == fs::perms::none)
    entry.bits |= attr::kReadOnly;
  if (fs::is_regular_file(status)) {
    const std::uintmax_t size = fs::file_size(entry.path, error);
    entry.size = error ? 0 : static_cast<std::uint64_t>(size);
  }
  const fs::file_time_type time = fs::last_write_time(entry.path, error);
  if (!error) entry.modified = time;
}

DirEntry EntryFor(const fs::path& path, std::string host_name) {
  std::error_code error;
  const fs::directory_entry entry(path, error);
  DirEntry out = MakeEntry(path.native(), std::move(host_name), IsDirectoryEntry(entry));
  out.alias = Upper(out.name);
  out.is_short = IsShortName(out.name);
  LoadDetails(out);
  return out;
}

std::vector<DirEntry> ReadDirectory(const fs::path& directory, std::error_code& error) {
  // The paths are sorted before the entries are made: they all begin with
  // the directory, so they sort as the names do, and moving a path costs
  // less than moving a whole entry.
  struct Found {
    std::string path;
    bool directory;
  };
  std::vector<Found> found;
  fs::directory_iterator it(directory, fs::directory_options::skip_permission_denied, error);
  if (error) return {};
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) break;
    found.push_back({it->path().native(), IsDirectoryEntry(*it)});
  }
  error.clear();  // what could be read is listed
  std::sort(found.begin(), found.end(),
            [](const Found& a, const Found& b) { return a.path < b.path; });
  std::vector<DirEntry> entries;
  entries.reserve(found.size());
  for (Found& entry : found) {
    std::string name = entry.path.substr(entry.path.rfind('/') + 1);
    entries.push_back(MakeEntry(std::move(entry.path), std::move(name), entry.directory));
  }
  AssignAliases(entries);
  return entries;
}

const DirEntry* FindEntry(const std::vector<DirEntry>& entries, std::string_view typed,
                          bool* ambiguous) {
  const std::string host = Cp437ToHostText(typed);
  for (const DirEntry& entry : entries) {
    if (entry.host_name == host) return &entry;
  }
  const DirEntry* found = nullptr;
  for (const DirEntry& entry : entries) {
    if (!SameText(entry.host_name, host) && !SameText(entry.name, typed) &&
        !SameText(entry.alias, typed))
      continue;
    if (found != nullptr) {
      if (ambiguous != nullptr) *ambiguous = true;
      return nullptr;
    }
    found = &entry;
  }
  return found;
}

}  // namespace vk::dos
