#pragma once

// What the DOS commands need of the host beyond the C++ standard library:
// directories read through open descriptors, extended attributes, a drive's
// figures, which file system a path lies on, files made only beneath a
// directory, and ZIP archives. Declared here, implemented in src/platform/dos.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "dos/dos_host.hpp"

namespace vk {

enum class XattrStatus {
  kDone,
  kAbsent,       // the file has no such attribute
  kUnsupported,  // the file system keeps no extended attributes
  kFailed,       // refused (permissions) or the file is gone
};

// What a name in a directory stands for.
enum class EntryKind : std::uint8_t { kUnknown, kFile, kDirectory, kLink, kOther };

// What one look at an entry tells.
struct EntryStatus {
  EntryKind kind = EntryKind::kUnknown;
  bool owner_writable = false;
  std::uint64_t size = 0;
  std::filesystem::file_time_type modified{};
  std::uint64_t device = 0;  // the file system it lies on
  std::uint64_t inode = 0;   // which entry of it: with `device`, its identity
};

// A plain file opened through the directory it lies in: besides its bytes,
// what the look at it made when it was opened told, and the attributes kept
// beside it read through the open file, so neither walks its name again.
class OpenedEntry : public HostFile {
 public:
  // The file as it was when opened.
  virtual const EntryStatus& Status() = 0;
  // The extended attribute `key` of the file.
  virtual XattrStatus ReadXattr(const std::string& key, std::string& value) = 0;
};

// A directory held open: its entries are listed, looked at and entered
// relative to it, so a look names one entry instead of walking a whole path
// again, and a walk goes down as far as the tree does, whatever the length
// of the path it makes.
class HostDirectory {
 public:
  virtual ~HostDirectory() = default;
  // Hands on every name in it but "." and "..", in the host's order, with
  // its kind where the file system records one in the directory (kUnknown
  // otherwise; a link is kLink); false when the reading failed part way.
  virtual bool List(const std::function<void(std::string_view name, EntryKind kind)>& each) = 0;
  // What `name` is: the entry itself, or with `follow` what a link leads
  // to. "." is the directory and ".." its parent. nullopt when it cannot be
  // looked at (a dangling link followed, the entry gone).
  virtual std::optional<EntryStatus> Status(const std::string& name, bool follow) = 0;
  // The extended attribute `key` of the entry `name` (links followed).
  virtual XattrStatus ReadXattr(const std::string& name, const std::string& key,
                                std::string& value) = 0;
  // The subdirectory `name`, never through a symbolic link; nullptr with
  // `error` when it cannot be opened.
  virtual std::unique_ptr<HostDirectory> Enter(const std::string& name, std::error_code& error) = 0;
  // The subdirectory `name`, made when it is not there; a symbolic link to a
  // directory is followed, as a path through it would be. nullptr with
  // `error` when it cannot be made or opened.
  virtual std::unique_ptr<HostDirectory> Make(const std::string& name, std::error_code& error) = 0;
  // The file `name` opened for reading as DosHost::Open opens one (a plain
  // file only, anything else refused without being opened); nullptr with
  // `error`.
  virtual std::unique_ptr<OpenedEntry> OpenFile(const std::string& name,
                                                std::error_code& error) = 0;
  // OpenFile of a name this directory's listing gave as a plain file (not a
  // link): the listing was the look before it, so it is opened at once,
  // never through a link, and anything but a plain file found there now is
  // refused.
  virtual std::unique_ptr<OpenedEntry> OpenListedFile(const std::string& name,
                                                      std::error_code& error) = 0;
  // The writer of the file `name` in it, as DosHost::WriteFile writes one,
  // except that a symbolic link under that name is refused, never followed;
  // nullptr with `error`.
  virtual std::unique_ptr<FileWriter> WriteFile(const std::string& name, WriteMode mode,
                                                std::error_code& error) = 0;
};

// A drive's size as its file system reports it.
struct DriveFigures {
  std::uint64_t total_bytes = 0;
  std::uint64_t free_bytes = 0;
  std::uint64_t unit_bytes = 4096;  // the allocation unit
};

// One entry of a ZIP archive as its directory records it.
struct ZipEntry {
  std::string name;  // as stored, in UTF-8 ("SUB/FILE.TXT")
  std::uint64_t size = 0;
  std::uint64_t compressed_size = 0;
  std::uint32_t crc = 0;
  std::uint16_t method = 0;  // 0 stored, 8 deflated, ...
  std::time_t modified = 0;
  bool encrypted = false;
  bool symbolic_link = false;  // made on a Unix host as a link
  std::uint8_t dos_attributes = 0;
};

// Asked now and then during a long library call; true stops it.
using StopCheck = std::function<bool()>;

// An archive opened for reading.
class ZipReader {
 public:
  virtual ~ZipReader() = default;
  virtual const std::vector<ZipEntry>& Entries() const = 0;
  // Reads entry `index` from its start, in pieces handed to `sink`, which
  // returns false to stop; `error` says why reading failed (a bad CRC, a
  // damaged entry, a password needed). True when the whole entry was read.
  virtual bool Read(std::size_t index, const std::function<bool(std::string_view bytes)>& sink,
                    std::string& error) = 0;
};

// How hard an archiver deflates: PKZIP's normal level, or with -ex its
// most (slower, and a percent or so smaller).
enum class ZipLevel { kNormal, kMaximum };

// An archive being made or updated: nothing is written before Commit, and
// then only through the writer of the archive's own file.
class ZipWriter {
 public:
  virtual ~ZipWriter() = default;
  virtual bool Existed() const = 0;  // an archive was there to update
  // Adds the plain file `source` as `name` (UTF-8, '/' between parts),
  // replacing an entry of that name, deflated at `level`. The file is read
  // during Commit.
  virtual bool Add(const std::string& name, const std::filesystem::path& source,
                   std::time_t modified, std::uint8_t dos_attributes, ZipLevel level,
                   std::string& error) = 0;
  // Writes the whole archive, the entries kept from the one that was there
  // and those added, into `target` (DosHost::WriteFile's writer of the
  // archive, kReplace), and commits it once it is complete. A failure, or
  // `stop` ending it early, drops the target uncommitted: the archive that
  // was there is as it was, and no other file is left.
  virtual bool Commit(std::unique_ptr<FileWriter> target, const StopCheck& stop,
                      std::string& error) = 0;
};

class DosUtilityHost {
 public:
  virtual ~DosUtilityHost() = default;

  // The directory at `path` held open, or nullptr with `error`.
  virtual std::unique_ptr<HostDirectory> OpenDirectory(const std::filesystem::path& path,
                                                       std::error_code& error) = 0;
  // The extended attribute `name` of the file or directory `path` (links
  // followed), its value in `value`.
  virtual XattrStatus ReadXattr(const std::filesystem::path& path, const std::string& name,
                                std::string& value) = 0;
  virtual XattrStatus WriteXattr(const std::filesystem::path& path, const std::string& name,
                                 std::string_view value) = 0;

  // The permissions the host's file-creation mask leaves a new file (0666
  // less the umask): the write bits ATTRIB -R gives a file when it does not
  // know those it had.
  virtual std::filesystem::perms NewFilePermissions() = 0;

  // The figures of the file system holding `root`; nullopt when it cannot tell.
  virtual std::optional<DriveFigures> Figures(const std::filesystem::path& root) = 0;
  // The file system `path` itself lies on (a link is not followed), so a walk
  // can keep to one; nullopt when the path cannot be looked at.
  virtual std::optional<std::uint64_t> FileSystemOf(const std::filesystem::path& path) = 0;

  // Makes the directories `parts` beneath `root`, going only through real
  // directories (never a symbolic link), and gives the writer (as
  // DosHost::WriteFile's, kReplace) of the plain file `name` in the last one,
  // refusing a link there too. nullptr when any step is refused, `error`
  // saying why.
  virtual std::unique_ptr<FileWriter> WriteBeneath(const std::filesystem::path& root,
                                                   const std::vector<std::string>& parts,
                                                   const std::string& name,
                                                   std::error_code& error) = 0;
  // The same walk as WriteBeneath, making the directories only.
  virtual bool MakeDirectoriesBeneath(const std::filesystem::path& root,
                                      const std::vector<std::string>& parts,
                                      std::error_code& error) = 0;

  // The ZIP archive at `path` (a plain file only), or nullptr with `error`.
  virtual std::unique_ptr<ZipReader> OpenZip(const std::filesystem::path& path,
                                             std::string& error) = 0;
  // An archive to make at `path`, or to update when one is there (a plain
  // file only, read here and never written: the new one goes through the
  // writer handed to Commit).
  virtual std::unique_ptr<ZipWriter> WriteZip(const std::filesystem::path& path,
                                              std::string& error) = 0;
};

}  // namespace vk
