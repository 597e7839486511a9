#pragma once

// The entries of one host directory as DOS sees them: the host name shown in
// code page 437, the 8.3 alias, size, time and attributes.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dos/utility_host.hpp"

namespace vk::dos {

namespace attr {
inline constexpr std::uint8_t kReadOnly = 0x01, kHidden = 0x02, kSystem = 0x04, kDirectory = 0x10,
                              kArchive = 0x20;

// The bit a letter of DIR /A and ATTRIB names (R, H, S, D, A in any case);
// 0 for any other.
constexpr std::uint8_t OfLetter(char letter) {
  switch (letter | 0x20) {
    case 'r':
      return kReadOnly;
    case 'h':
      return kHidden;
    case 's':
      return kSystem;
    case 'd':
      return kDirectory;
    case 'a':
      return kArchive;
    default:
      return 0;
  }
}
}  // namespace attr

// A directory as the layer read it, held open by the host and shared by the
// entries read from it: through it they look up what the reading did not
// give (size, time, the bits kept beside the file), and a walk enters its
// subdirectories.
class AliasBook;
struct DirectoryHandle {
  explicit DirectoryHandle(std::unique_ptr<HostDirectory> opened, AliasBook* book = nullptr)
      : host(std::move(opened)), aliases(book) {}
  std::unique_ptr<HostDirectory> host;
  AliasBook* aliases = nullptr;  // where the aliases given in it are kept; none: not kept
  bool keeps_no_xattrs = false;  // its file system said so once: not asked again
  std::size_t holders = 0;       // the DirectoryRefs to it
};

// A DirectoryHandle shared by the entries read from it, counted in the
// handle itself: eight bytes an entry, where a std::shared_ptr takes
// sixteen (a listing of a million entries holds a million of these). The
// layer runs on one thread, so the count is a plain one.
class DirectoryRef {
 public:
  DirectoryRef() = default;
  DirectoryRef(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): a null ref, as a pointer
  // Takes a handle just made with new.
  explicit DirectoryRef(DirectoryHandle* made) : handle_(made) { Hold(); }
  DirectoryRef(const DirectoryRef& other) : handle_(other.handle_) { Hold(); }
  DirectoryRef(DirectoryRef&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  DirectoryRef& operator=(DirectoryRef other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  ~DirectoryRef() {
    if (handle_ != nullptr && --handle_->holders == 0) delete handle_;
  }

  DirectoryHandle* operator->() const { return handle_; }
  DirectoryHandle& operator*() const { return *handle_; }
  friend bool operator==(const DirectoryRef& ref, std::nullptr_t) { return ref.handle_ == nullptr; }

 private:
  void Hold() {
    if (handle_ != nullptr) ++handle_->holders;
  }

  DirectoryHandle* handle_ = nullptr;
};

// A new handle of `opened`, shared from here on.
inline DirectoryRef MakeDirectoryRef(std::unique_ptr<HostDirectory> opened,
                                     AliasBook* book = nullptr) {
  return DirectoryRef(new DirectoryHandle(std::move(opened), book));
}

// An entry as a directory is read: its names, whether it is a directory
// and the attributes its name and kind give. Its size, time and read-only
// bit cost the host a look, so they are filled in by LoadDetails, only for
// the entries that need them; the bits kept beside the file (A, S and H in
// user.DOSATTRIB) are looked up by Attributes() on first use, so a
// listing's first page asks for those of its own entries only.
struct DirEntry {
  std::string host_name;  // as the host spells it (UTF-8 or any bytes)
  std::string name;       // the host name in code page 437, as listings show it
  std::string alias;      // the 8.3 name, upper case; equal to `name` in any case when short
  bool is_short = false;  // the host name is itself a valid 8.3 name
  bool link = false;      // a symbolic link: listed, never entered
  bool plain = false;     // listed as a plain file (not through a link)
  bool details = false;   // size, modified and kReadOnly are known
  // What the name, the kind and the details gave; the kept bits replace A,
  // S and H once they are looked up.
  mutable std::uint8_t bits = 0;
  mutable bool kept_known = false;  // the kept bits were asked for
  std::uint64_t size = 0;
  std::filesystem::file_time_type modified{};
  DirectoryRef from;  // where it was read; nullptr: nothing to ask

  // The attr:: bits: kReadOnly once the details are loaded, A, S and H as
  // the host keeps them (asked for on the first call).
  std::uint8_t Attributes() const;
  bool IsDirectory() const { return (bits & attr::kDirectory) != 0; }
  bool IsHiddenOrSystem() const { return (Attributes() & (attr::kHidden | attr::kSystem)) != 0; }
};

// Fills in the size, time and read-only bit of `entry`, once.
void LoadDetails(DirEntry& entry);

// Opens the plain file `entry` names through the directory it was read
// from, and takes from the open file what is not known of the entry yet: its
// size, time and read-only bit, and the bits kept beside it (no name is
// looked up again for them). nullptr with `error` when it cannot be opened.
std::unique_ptr<OpenedEntry> OpenEntry(DirEntry& entry, std::error_code& error);

// Whether `name` (code page 437) is a valid 8.3 name in any case.
bool IsShortName(std::string_view name);

// The numbered aliases (BASIS~N.EXT) given in the run, per directory, so
// that such an alias keeps naming the file it was given to while that file
// is there and is never given to another: after a file went (or came), a
// listing gives each of the others the alias it had, and a new file the
// next number no file of that directory had in the run. 16 bytes per alias
// given; names that are aliases of themselves take none.
class AliasBook {
 public:
  struct DirectoryId {
    std::uint64_t device = 0, inode = 0;
    friend bool operator==(const DirectoryId&, const DirectoryId&) = default;
  };
  // One alias given: its number, for the name of that hash.
  struct Given {
    std::uint64_t name_hash = 0;
    std::uint32_t number = 0;      // the N of ~N
    std::uint32_t alias_hash = 0;  // of the whole alias: no other name takes it
  };
  // The aliases given in `directory`, sorted by name_hash.
  std::vector<Given>& In(const DirectoryId& directory) { return given_[directory]; }

 private:
  struct IdHash {
    std::size_t operator()(const DirectoryId& id) const {
      return std::hash<std::uint64_t>{}(id.device * 0x9E3779B97F4A7C15ULL ^ id.inode);
    }
  };
  std::unordered_map<DirectoryId, std::vector<Given>, IdHash> given_;
};

// Gives each entry its alias. Entries are taken in host-name byte order, so a
// directory's aliases stay the same from listing to listing: a name given a
// number before in the run keeps it (`given`: those of this directory, kept
// up to date; nullptr: none kept), 8.3 names keep their own name (the first
// of two that differ only in case), the others get the first free
// BASIS~N.EXT.
void AssignAliases(std::vector<DirEntry>& entries, std::vector<AliasBook::Given>* given = nullptr);

// Whether a reading gives its entries their aliases.
enum class Aliases {
  kGiven,
  kNone,  // for one that shows long names only and matches them with *.*
};

// Every entry of `directory` ("." and ".." not included), in host-name byte
// order, aliases assigned unless `aliases` says kNone (alias empty and
// is_short false then); what could be read when the reading fails part
// way.
std::vector<DirEntry> ReadDirectory(const DirectoryRef& directory,
                                    Aliases aliases = Aliases::kGiven);

// The subdirectory an entry of a listing names, entered through the
// directory it was read from (never through a link); nullptr with `error`
// when it cannot be.
DirectoryRef Enter(const DirEntry& directory, std::error_code& error);
// The subdirectory `name` of `parent` (never through a link).
DirectoryRef Enter(const DirectoryRef& parent, const std::string& name, std::error_code& error);
// The subdirectory `name` of `parent`, made when it is not there.
DirectoryRef MakeBelow(const DirectoryRef& parent, const std::string& name, std::error_code& error);

// The entry `host_name` of `directory` (such as "." or ".."), details
// loaded, its alias its name in upper case.
DirEntry EntryFor(const DirectoryRef& directory, std::string host_name);

// The one order of listings not sorted by a switch (DIR, DIR /S, TREE):
// names as DOS compares them (letters in any case), the host's own bytes
// where those are the same.
bool ListedBefore(const DirEntry& a, const DirEntry& b);

// The one entry a name without wildcards (code page 437, as typed) names:
// the entry of exactly that host name, else the one entry whose name or
// alias equals it in any case. nullptr when none does, and when several do
// (Foo.txt and FOO.TXT for "foo.txt"): `ambiguous` is then set.
const DirEntry* FindEntry(const std::vector<DirEntry>& entries, std::string_view typed,
                          bool* ambiguous = nullptr);

// FindEntry over a directory's entries through hashed names, so that a name
// is found at the same cost in a directory of any size; names added later
// (the files a command made there) are found after those read.
class NameIndex {
 public:
  explicit NameIndex(const std::vector<DirEntry>& entries);
  // The host name of the entry FindEntry would give for `typed`; nullopt
  // when none.
  std::optional<std::string> Find(std::string_view typed) const;
  // A file made as `host_name` since the directory was read.
  void Add(const std::string& host_name);

 private:
  void Note(const std::string& host_name, const std::string& name, const std::string& alias);

  std::vector<std::string> hosts_;  // in the order FindEntry takes them
  // The first of hosts_ with that host name, that host name in upper case,
  // that shown name in upper case, that alias.
  std::unordered_map<std::string, std::size_t> exact_, host_upper_, name_upper_, alias_;
};

}  // namespace vk::dos
