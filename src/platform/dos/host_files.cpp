#include "platform/dos/host_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vk {

FdFile::~FdFile() {
  close(fd_);
}

std::ptrdiff_t FdFile::Read(std::span<char> buffer) {
  while (true) {
    const ssize_t got = read(fd_, buffer.data(), buffer.size());
    if (got >= 0 || errno != EINTR) return got;
  }
}

bool FdFile::Write(std::span<const char> bytes) {
  while (!bytes.empty()) {
    const ssize_t put = write(fd_, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(put));
  }
  return true;
}

int OpenPlainFd(const std::filesystem::path& path, FileOpen mode, std::error_code& error) {
  struct stat before {};
  const bool exists = stat(path.c_str(), &before) == 0;
  if (exists && !S_ISREG(before.st_mode)) {
    error = std::make_error_code(S_ISDIR(before.st_mode) ? std::errc::is_a_directory
                                                         : std::errc::operation_not_permitted);
    return -1;
  }
  if (!exists && mode != FileOpen::kWrite) {
    error = std::make_error_code(std::errc::no_such_file_or_directory);
    return -1;
  }
  int flags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  if (mode == FileOpen::kRead) flags |= O_RDONLY;
  if (mode == FileOpen::kWrite) flags |= O_WRONLY | O_CREAT;
  if (mode == FileOpen::kAppend) flags |= O_WRONLY | O_APPEND;
  const int fd = open(path.c_str(), flags, 0666);
  if (fd < 0) {
    error = std::error_code(errno, std::generic_category());
    return -1;
  }
  // The same plain file still: it was not swapped for something else.
  struct stat after {};
  if (fstat(fd, &after) != 0 || !S_ISREG(after.st_mode) ||
      (exists && (after.st_dev != before.st_dev || after.st_ino != before.st_ino))) {
    close(fd);
    error = std::make_error_code(std::errc::operation_not_permitted);
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (mode == FileOpen::kWrite && ftruncate(fd, 0) != 0) {
    error = std::error_code(errno, std::generic_category());
    close(fd);
    return -1;
  }
  error.clear();
  return fd;
}

}  // namespace vk
