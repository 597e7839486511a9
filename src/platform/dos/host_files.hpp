#pragma once

// Plain files of the host as the DOS layer opens them.

#include <sys/stat.h>

#include <filesystem>
#include <span>
#include <system_error>

#include "dos/dos_host.hpp"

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

// An open descriptor as a HostFile; closed with it.
class FdFile : public HostFile {
 public:
  explicit FdFile(int fd) : fd_(fd) {}
  ~FdFile() override;
  FdFile(const FdFile&) = delete;
  FdFile& operator=(const FdFile&) = delete;

  std::ptrdiff_t Read(std::span<char> buffer) override;
  int Get() const { return fd_; }

 private:
  int fd_;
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
// (AT_FDCWD: the current one).
int OpenPlainFdAt(int directory, const char* name, std::error_code& error);

// Renames `from` to `to` unless `to` is there (it may be `from` itself in
// another case, on a file system whose names ignore case); false with
// `error` otherwise.
bool RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                            std::error_code& error);

// Removes `path` unless it is a directory (a link is removed itself).
bool RemovePlainFile(const std::filesystem::path& path, std::error_code& error);

}  // namespace vk
