#include "dos/directory_entries.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "console/cp437.hpp"
#include "console/draw.hpp"
#include "dos/dos_attributes.hpp"
#include "dos/text.hpp"

namespace vk::dos {

namespace {

bool IsShortNameCharacter(char c) {
  const auto code = static_cast<unsigned char>(c);
  if (code >= 128 || code <= 32) return false;
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

// A character of a long name as it goes into an alias: invalid ones become _.
char AliasCharacter(char c) {
  return IsShortNameCharacter(c) ? draw::UpperAscii(c) : '_';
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
DirEntry MakeEntry(const DirectoryRef& from, std::string host_name, bool directory) {
  DirEntry out;
  out.name = Utf8ToCp437(host_name);
  out.bits = directory ? attr::kDirectory : attr::kArchive;  // DOS marks new files for backup
  if (IsDotName(host_name)) out.bits |= attr::kHidden;
  out.host_name = std::move(host_name);
  out.from = from;
  return out;
}

// Whether a listed name is a directory (a link to one is), whether it is a
// link (a dangling link is the link), and whether it is a plain file itself.
void KindOf(HostDirectory& directory, const std::string& name, EntryKind kind, bool& is_directory,
            bool& link, bool& plain) {
  if (kind == EntryKind::kUnknown) {
    const auto status = directory.Status(name, false);
    kind = status ? status->kind : EntryKind::kOther;
  }
  plain = kind == EntryKind::kFile;
  link = kind == EntryKind::kLink;
  if (link) {
    const auto status = directory.Status(name, true);
    kind = status ? status->kind : EntryKind::kOther;
  }
  is_directory = kind == EntryKind::kDirectory;
}

// Whether `a` comes before `b` in byte order, as std::string's < has it.
bool BytesBefore(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = SameStart(a, b); i < common; ++i) {
    if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
  }
  return a.size() < b.size();
}

// The aliases given so far in a directory, as the indexes of the entries
// holding them in an open-addressed table half as large again as their
// number: six bytes an entry, where a set of strings takes about sixty.
class TakenAliases {
 public:
  explicit TakenAliases(const std::vector<DirEntry>& entries)
      : entries_(entries), slots_(std::max<std::size_t>(16, entries.size() * 3 / 2), kFree) {}
  // Whether an entry holds `alias` already.
  bool Has(std::string_view alias) const { return slots_[Find(alias)] != kFree; }
  // Notes the alias entry `index` now holds.
  void Add(std::uint32_t index) { slots_[Find(entries_[index].alias)] = index; }

 private:
  static constexpr std::uint32_t kFree = UINT32_MAX;
  std::size_t Find(std::string_view alias) const {
    std::size_t at = std::hash<std::string_view>{}(alias) % slots_.size();
    while (slots_[at] != kFree && entries_[slots_[at]].alias != alias)
      at = at + 1 == slots_.size() ? 0 : at + 1;
    return at;
  }

  const std::vector<DirEntry>& entries_;
  std::vector<std::uint32_t> slots_;
};

// The subdirectory `name` of `parent`, entered (never through a link) or
// with `make` made when missing.
DirectoryRef Below(const DirectoryRef& parent, const std::string& name, bool make,
                   std::error_code& error) {
  if (parent == nullptr) {
    error = std::make_error_code(std::errc::no_such_file_or_directory);
    return nullptr;
  }
  auto below = make ? parent->host->Make(name, error) : parent->host->Enter(name, error);
  if (below == nullptr) return nullptr;
  return MakeDirectoryRef(std::move(below), parent->aliases);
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

namespace {

std::uint64_t NameHash(std::string_view host_name) {
  return std::hash<std::string_view>{}(host_name);
}

std::uint32_t AliasHash(std::string_view alias) {
  return static_cast<std::uint32_t>(std::hash<std::string_view>{}(alias));
}

// What the book holds for `host_name`; nullptr when it was given no number.
const AliasBook::Given* Booked(const std::vector<AliasBook::Given>& given,
                               std::string_view host_name) {
  const std::uint64_t hash = NameHash(host_name);
  const auto found =
      std::lower_bound(given.begin(), given.end(), hash,
                       [](const AliasBook::Given& g, std::uint64_t h) { return g.name_hash < h; });
  return found != given.end() && found->name_hash == hash ? &*found : nullptr;
}

// Aliases given before in the directory, for whichever name: taken for good.
class GivenBefore {
 public:
  explicit GivenBefore(const std::vector<AliasBook::Given>* given) : given_(given) {}
  bool Has(std::string_view alias) {
    if (given_ == nullptr || given_->empty()) return false;
    if (hashes_.empty()) {
      hashes_.reserve(given_->size());
      for (const AliasBook::Given& g : *given_) hashes_.insert(g.alias_hash);
    }
    return hashes_.contains(AliasHash(alias));
  }

 private:
  const std::vector<AliasBook::Given>* given_;
  std::unordered_set<std::uint32_t> hashes_;  // made on the first question
};

// Numbers given earlier in the run stay with their names.
void KeepBookedNumbers(std::vector<DirEntry>& entries, const std::vector<AliasBook::Given>& given,
                       TakenAliases& taken) {
  for (std::uint32_t i = 0; i < entries.size(); ++i) {
    DirEntry& entry = entries[i];
    if (const AliasBook::Given* booked = Booked(given, entry.host_name)) {
      entry.alias = NumberedAlias(PartsOf(entry.name), booked->number);
      taken.Add(i);
    }
  }
}

// A name that is a short name is its own alias, unless a case variant of an
// earlier name has it.
void TakeShortNames(std::vector<DirEntry>& entries, TakenAliases& taken) {
  for (std::uint32_t i = 0; i < entries.size(); ++i) {
    DirEntry& entry = entries[i];
    if (!entry.alias.empty() || !IsShortName(entry.name)) continue;
    std::string alias = Upper(entry.name);
    if (taken.Has(alias)) continue;  // numbered with the rest
    entry.alias = std::move(alias);
    entry.is_short = true;
    taken.Add(i);
  }
}

// The others numbered: the first number of their basis free here and never
// given in the directory before, noted in the book.
void NumberTheRest(std::vector<DirEntry>& entries, std::vector<AliasBook::Given>* given,
                   TakenAliases& taken) {
  // The next number to try for each basis, so a directory of thousands of
  // similar names costs one look-up per name, not one per number.
  std::unordered_map<std::string, unsigned> next_number;
  GivenBefore given_before(given);
  const std::size_t booked = given != nullptr ? given->size() : 0;
  if (given != nullptr) {  // room taken once: the book outlives the listing
    given->reserve(booked + static_cast<std::size_t>(std::count_if(
                                entries.begin(), entries.end(),
                                [](const DirEntry& entry) { return entry.alias.empty(); })));
  }
  for (std::uint32_t i = 0; i < entries.size(); ++i) {
    DirEntry& entry = entries[i];
    if (!entry.alias.empty()) continue;
    const AliasParts parts = PartsOf(entry.name);
    unsigned& number = next_number.try_emplace(parts.basis + "." + parts.ext, 1).first->second;
    std::string alias;
    do alias = NumberedAlias(parts, number++);
    while ((taken.Has(alias) || given_before.Has(alias)) && number < 10000000);
    if (given != nullptr)
      given->push_back({NameHash(entry.host_name), number - 1, AliasHash(alias)});
    entry.alias = std::move(alias);
    taken.Add(i);
  }
  if (given != nullptr && given->size() > booked) {
    std::sort(given->begin(), given->end(),
              [](const AliasBook::Given& a, const AliasBook::Given& b) {
                return a.name_hash < b.name_hash;
              });
  }
}

}  // namespace

void AssignAliases(std::vector<DirEntry>& entries, std::vector<AliasBook::Given>* given) {
  TakenAliases taken(entries);
  for (DirEntry& entry : entries) {
    entry.alias.clear();
    entry.is_short = false;
  }
  if (given != nullptr && !given->empty()) KeepBookedNumbers(entries, *given, taken);
  TakeShortNames(entries, taken);
  NumberTheRest(entries, given, taken);
}

namespace {

// Whether the bits kept beside `entry` are still to be asked for.
bool KeptUnknown(const DirEntry& entry) {
  return !entry.kept_known && entry.from != nullptr && !entry.from->keeps_no_xattrs;
}

// Takes in the bits kept beside `entry`, as their reading (`status`,
// `value`) gave them.
void TakeKept(const DirEntry& entry, XattrStatus status, const std::string& value) {
  entry.kept_known = true;
  if (status == XattrStatus::kUnsupported) entry.from->keeps_no_xattrs = true;
  if (status != XattrStatus::kDone) return;
  if (const auto blob = ParseDosAttrib(value)) {
    constexpr std::uint8_t kKeptBits = attr::kArchive | attr::kSystem | attr::kHidden;
    entry.bits =
        static_cast<std::uint8_t>((entry.bits & ~kKeptBits) | (blob->attributes & kKeptBits));
    if (IsDotName(entry.host_name)) entry.bits |= attr::kHidden;
  }
}

void TakeDetails(DirEntry& entry, const EntryStatus& status) {
  if (!status.owner_writable) entry.bits |= attr::kReadOnly;
  entry.size = status.size;
  entry.modified = status.modified;
}

}  // namespace

std::uint8_t DirEntry::Attributes() const {
  if (!KeptUnknown(*this)) return bits;
  std::string value;
  TakeKept(*this, from->host->ReadXattr(host_name, kDosAttribName, value), value);
  return bits;
}

void LoadDetails(DirEntry& entry) {
  if (entry.details) return;
  entry.details = true;
  if (entry.from == nullptr) return;
  HostDirectory& directory = *entry.from->host;
  const auto status = directory.Status(entry.host_name, true);
  if (!status) {
    // A dangling link: the link's own permissions, no size or time.
    const auto link = directory.Status(entry.host_name, false);
    if (link && !link->owner_writable) entry.bits |= attr::kReadOnly;
    return;
  }
  TakeDetails(entry, *status);
}

std::unique_ptr<OpenedEntry> OpenEntry(DirEntry& entry, std::error_code& error) {
  if (entry.from == nullptr) {
    error = std::make_error_code(std::errc::no_such_file_or_directory);
    return nullptr;
  }
  auto opened = entry.plain ? entry.from->host->OpenListedFile(entry.host_name, error)
                            : entry.from->host->OpenFile(entry.host_name, error);
  if (opened == nullptr) return nullptr;
  if (!entry.details) {
    entry.details = true;
    TakeDetails(entry, opened->Status());
  }
  if (KeptUnknown(entry)) {
    std::string value;
    TakeKept(entry, opened->ReadXattr(kDosAttribName, value), value);
  }
  return opened;
}

DirEntry EntryFor(const DirectoryRef& directory, std::string host_name) {
  bool is_directory = false, link = false, plain = false;
  KindOf(*directory->host, host_name, EntryKind::kUnknown, is_directory, link, plain);
  DirEntry out = MakeEntry(directory, std::move(host_name), is_directory);
  out.link = link;
  out.plain = plain;
  out.alias = Upper(out.name);
  out.is_short = IsShortName(out.name);
  LoadDetails(out);
  return out;
}

std::vector<DirEntry> ReadDirectory(const DirectoryRef& directory, Aliases aliases) {
  HostDirectory& host = *directory->host;
  // The names are gathered into one block and put in order there, then the
  // entries are made in that order: the sort looks along one block rather
  // than at names scattered over the heap. The block is cut to its size
  // before the entries take their room, so a large directory is not held at
  // up to twice its size while it is read. What could be read is listed.
  struct Listed {
    std::uint32_t at, size;
    EntryKind kind;
  };
  std::string names;
  std::vector<Listed> listed;
  host.List([&](std::string_view name, EntryKind kind) {
    if (names.size() + name.size() > UINT32_MAX) return;  // more than any directory holds
    listed.push_back(
        {static_cast<std::uint32_t>(names.size()), static_cast<std::uint32_t>(name.size()), kind});
    names += name;
  });
  names.shrink_to_fit();
  listed.shrink_to_fit();
  const auto name_of = [&names](const Listed& item) {
    return std::string_view(names).substr(item.at, item.size);
  };
  std::sort(listed.begin(), listed.end(),
            [&](const Listed& a, const Listed& b) { return BytesBefore(name_of(a), name_of(b)); });
  std::vector<DirEntry> entries;
  entries.reserve(listed.size());
  for (const Listed& item : listed) {
    std::string host_name(name_of(item));
    bool is_directory = false, link = false, plain = false;
    KindOf(host, host_name, item.kind, is_directory, link, plain);
    entries.push_back(MakeEntry(directory, std::move(host_name), is_directory));
    entries.back().link = link;
    entries.back().plain = plain;
  }
  names = {};
  listed = {};
  if (aliases == Aliases::kNone) return entries;
  std::vector<AliasBook::Given>* given = nullptr;
  if (directory->aliases != nullptr) {
    if (const auto self = host.Status(".", false))
      given = &directory->aliases->In({self->device, self->inode});
  }
  AssignAliases(entries, given);
  return entries;
}

DirectoryRef Enter(const DirEntry& directory, std::error_code& error) {
  if (directory.link || !directory.IsDirectory()) {
    error = std::make_error_code(std::errc::not_a_directory);
    return nullptr;
  }
  return Enter(directory.from, directory.host_name, error);
}

DirectoryRef Enter(const DirectoryRef& parent, const std::string& name, std::error_code& error) {
  return Below(parent, name, false, error);
}

DirectoryRef MakeBelow(const DirectoryRef& parent, const std::string& name,
                       std::error_code& error) {
  return Below(parent, name, true, error);
}

bool ListedBefore(const DirEntry& a, const DirEntry& b) {
  const int by_name = CompareText(a.name, b.name);
  return by_name != 0 ? by_name < 0 : a.host_name < b.host_name;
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

NameIndex::NameIndex(const std::vector<DirEntry>& entries) {
  for (const DirEntry& entry : entries) Note(entry.host_name, entry.name, entry.alias);
}

void NameIndex::Note(const std::string& host_name, const std::string& name,
                     const std::string& alias) {
  const std::size_t at = hosts_.size();
  hosts_.push_back(host_name);
  exact_.try_emplace(host_name, at);
  host_upper_.try_emplace(Upper(host_name), at);
  name_upper_.try_emplace(Upper(name), at);
  if (!alias.empty()) alias_.try_emplace(Upper(alias), at);
}

void NameIndex::Add(const std::string& host_name) {
  Note(host_name, Utf8ToCp437(host_name), {});
}

std::optional<std::string> NameIndex::Find(std::string_view typed) const {
  const auto first = [](const std::unordered_map<std::string, std::size_t>& map,
                        const std::string& key) {
    const auto found = map.find(key);
    return found == map.end() ? std::string::npos : found->second;
  };
  const std::string host = Cp437ToHostText(typed);
  std::size_t at = first(exact_, host);
  if (at == std::string::npos)
    at = std::min(first(host_upper_, Upper(host)), first(name_upper_, Upper(typed)));
  if (at == std::string::npos) at = first(alias_, Upper(typed));
  if (at == std::string::npos) return std::nullopt;
  return hosts_[at];
}

}  // namespace vk::dos
