#pragma once

// Plain files of the host as the DOS layer opens them.

#include <filesystem>
#include <span>
#include <system_error>

#include "dos/dos_host.hpp"

namespace vk {

// An open descriptor as a HostFile; closed with it.
class FdFile : public HostFile {
 public:
  explicit FdFile(int fd) : fd_(fd) {}
  ~FdFile() override;
  FdFile(const FdFile&) = delete;
  FdFile& operator=(const FdFile&) = delete;

  std::ptrdiff_t Read(std::span<char> buffer) override;
  bool Write(std::span<const char> bytes) override;

 private:
  int fd_;
};

// Opens `path` if it is a plain file, or for kWrite one not there yet
// (created, else cut to nothing). What the path is gets looked at before
// anything is opened, so a device, pipe or socket is never opened and the
// call cannot block; the file opened is checked to be the one looked at.
// The descriptor, or -1 with `error` saying why.
int OpenPlainFd(const std::filesystem::path& path, FileOpen mode, std::error_code& error);

}  // namespace vk
