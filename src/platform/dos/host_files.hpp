#pragma once

// Plain files of the host as the DOS layer opens them.

#include <sys/stat.h>

#include <sys/types.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <system_error>

#include "dos/dos_host.hpp"
#include "dos/utility_host.hpp"

namespace vk {

// errno as an error code (EIO when a call failed without setting it).
std::error_code LastError();

// Holds a descriptor until it is handed on; closes it otherwise.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { Reset(-1); }
  Descriptor(Descriptor&& other) noexcept : fd_(other.Release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    Reset(other.Release());
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  void Reset(int fd);
  int Get() const { return fd_; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// A directory's descriptor shared by the directory and the writers of files
// made in it, so a writer needs no descriptor of its own.
using SharedDescriptor = std::shared_ptr<const Descriptor>;

// What `status` says of a file, as the layer keeps it.
EntryStatus StatusOf(const struct stat& status);

// What a failed xattr call's errno means.
XattrStatus XattrStatusOf(int error);

// An extended attribute's value read with `get` (getxattr or one of its
// kind: ssize_t get(void* buffer, std::size_t size)): one call for a value
// of up to a few hundred bytes, more for a longer one, none longer than
// 64 KB. A template, as it is called once for every entry of a listing.
template <typename Get>
XattrStatus ReadXattrWith(const Get& get, std::string& value) {
  constexpr std::size_t kMaxXattrBytes = std::size_t{64} * 1024;
  constexpr std::size_t kXattrGuess = 256;  // most values (user.DOSATTRIB's among them) fit
  std::array<char, kXattrGuess> guess;
  ssize_t got = get(guess.data(), guess.size());
  if (got >= 0) {
    value.assign(guess.data(), static_cast<std::size_t>(got));
    return XattrStatus::kDone;
  }
  if (errno != ERANGE) return XattrStatusOf(errno);
  const ssize_t size = get(nullptr, 0);
  if (size < 0) return XattrStatusOf(errno);
  if (static_cast<std::size_t>(size) > kMaxXattrBytes) return XattrStatus::kFailed;
  value.assign(static_cast<std::size_t>(size), '\0');
  got = get(value.data(), value.size());
  if (got < 0) return XattrStatusOf(errno);
  value.resize(static_cast<std::size_t>(got));
  return XattrStatus::kDone;
}

// An open descriptor of a plain file as an OpenedEntry; closed with it.
// `status`, when given, is the look at the file made when it was opened.
class FdFile : public OpenedEntry {
 public:
  explicit FdFile(int fd, const struct stat* status = nullptr);
  ~FdFile() override;
  FdFile(const FdFile&) = delete;
  FdFile& operator=(const FdFile&) = delete;

  std::ptrdiff_t Read(std::span<char> buffer) override;
  const EntryStatus& Status() override;
  XattrStatus ReadXattr(const std::string& key, std::string& value) override;
  int Get() const { return fd_; }

 private:
  int fd_;
  std::optional<EntryStatus> status_;
};

// Opens `path` for reading if it is a plain file. What the path is gets
// looked at before anything is opened, so a device, pipe or socket is never
// opened and the call cannot block; the file opened is checked to be the one
// looked at. The descriptor, or -1 with `error` saying why.
// A path longer than the kernel takes whole is walked a part at a time.
int OpenPlainFd(const std::filesystem::path& path, FileOpen mode, std::error_code& error);
// stat of `path` (links followed), walked a part at a time where it is
// longer than the kernel takes whole; false when it cannot be looked at.
bool StatPath(const std::filesystem::path& path, struct stat& status);
// OpenPlainFd of `name` relative to the directory open as `directory`
// (AT_FDCWD: the current one); `opened`, when given, takes the look at the
// file opened.
int OpenPlainFdAt(int directory, const char* name, std::error_code& error,
                  struct stat* opened = nullptr);
// OpenPlainFdAt of a name that a listing of `directory` just gave as a plain
// file (not a link): that listing was the look before, so the name is
// opened at once, never through a link (a link now in its place is looked
// at first, as OpenPlainFdAt does), and anything but a plain file found
// open is refused.
int OpenListedPlainFdAt(int directory, const char* name, std::error_code& error,
                        struct stat* opened);

// Renames `from` to `to` unless `to` is there (it may be `from` itself in
// another case, on a file system whose names ignore case); false with
// `error` otherwise.
bool RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                            std::error_code& error);

// Removes `path` unless it is a directory (a link is removed itself).
bool RemovePlainFile(const std::filesystem::path& path, std::error_code& error);

}  // namespace vk
