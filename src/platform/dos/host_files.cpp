#include "platform/dos/host_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <string>

namespace vk {

std::error_code LastError() {
  return {errno != 0 ? errno : EIO, std::generic_category()};
}

void Descriptor::Reset(int fd) {
  if (fd_ >= 0) close(fd_);
  fd_ = fd;
}

namespace {

EntryKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::kFile;
  if (S_ISDIR(mode)) return EntryKind::kDirectory;
  if (S_ISLNK(mode)) return EntryKind::kLink;
  return EntryKind::kOther;
}

std::filesystem::file_time_type FileTime(const timespec& time) {
  using namespace std::chrono;
  const sys_time<nanoseconds> since_epoch{seconds(time.tv_sec) + nanoseconds(time.tv_nsec)};
  return time_point_cast<std::filesystem::file_time_type::duration>(
      file_clock::from_sys(since_epoch));
}

}  // namespace

EntryStatus StatusOf(const struct stat& status) {
  EntryStatus out;
  out.kind = KindOfMode(status.st_mode);
  out.owner_writable = (status.st_mode & S_IWUSR) != 0;
  out.size = out.kind == EntryKind::kFile ? static_cast<std::uint64_t>(status.st_size) : 0;
  out.modified = FileTime(status.st_mtim);
  out.device = static_cast<std::uint64_t>(status.st_dev);
  out.inode = static_cast<std::uint64_t>(status.st_ino);
  return out;
}

XattrStatus XattrStatusOf(int error) {
  if (error == ENODATA) return XattrStatus::kAbsent;
  if (error == ENOTSUP || error == EOPNOTSUPP) return XattrStatus::kUnsupported;
  return XattrStatus::kFailed;
}

FdFile::FdFile(int fd, const struct stat* status) : fd_(fd) {
  if (status != nullptr) status_ = StatusOf(*status);
}

FdFile::~FdFile() {
  close(fd_);
}

const EntryStatus& FdFile::Status() {
  if (!status_) {
    struct stat status {};
    status_ = fstat(fd_, &status) == 0 ? StatusOf(status) : EntryStatus{};
  }
  return *status_;
}

XattrStatus FdFile::ReadXattr(const std::string& key, std::string& value) {
  return ReadXattrWith(
      [&](void* buffer, std::size_t size) { return fgetxattr(fd_, key.c_str(), buffer, size); },
      value);
}

std::ptrdiff_t FdFile::Read(std::span<char> buffer) {
  while (true) {
    const ssize_t got = read(fd_, buffer.data(), buffer.size());
    if (got >= 0 || errno != EINTR) return got;
  }
}

int OpenPlainFdAt(int directory, const char* name, std::error_code& error, struct stat* opened) {
  struct stat before {};
  if (fstatat(directory, name, &before, 0) != 0) {
    error = std::error_code(errno, std::generic_category());
    return -1;
  }
  if (!S_ISREG(before.st_mode)) {
    error = std::make_error_code(S_ISDIR(before.st_mode) ? std::errc::is_a_directory
                                                         : std::errc::operation_not_permitted);
    return -1;
  }
  const int fd = openat(directory, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = std::error_code(errno, std::generic_category());
    return -1;
  }
  // The same plain file still: it was not swapped for something else.
  struct stat after {};
  if (fstat(fd, &after) != 0 || !S_ISREG(after.st_mode) || after.st_dev != before.st_dev ||
      after.st_ino != before.st_ino) {
    close(fd);
    error = std::make_error_code(std::errc::operation_not_permitted);
    return -1;
  }
  // O_NONBLOCK is left on: a plain file's reads do not heed it.
  error.clear();
  if (opened != nullptr) *opened = after;
  return fd;
}

int OpenListedPlainFdAt(int directory, const char* name, std::error_code& error,
                        struct stat* opened) {
  const int fd = openat(directory, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && errno == ELOOP) return OpenPlainFdAt(directory, name, error, opened);
  if (fd < 0) {
    error = std::error_code(errno, std::generic_category());
    return -1;
  }
  struct stat after {};
  if (fstat(fd, &after) != 0 || !S_ISREG(after.st_mode)) {
    close(fd);
    error = std::make_error_code(std::errc::operation_not_permitted);
    return -1;
  }
  error.clear();
  if (opened != nullptr) *opened = after;
  return fd;
}

namespace {

// For a path longer than the kernel takes whole (PATH_MAX): the directory
// holding its last part, opened by walking its parts one at a time, and in
// `name` that last part. -1 when a part cannot be walked.
int OpenParentByParts(const std::string& path, std::string& name) {
  Descriptor at(open(path.starts_with('/') ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  std::size_t start = 0;
  while (at.Get() >= 0) {
    const std::size_t slash = path.find('/', start);
    if (slash == std::string::npos) {
      name = path.substr(start);
      return at.Release();
    }
    if (slash > start) {
      const std::string part = path.substr(start, slash - start);
      at.Reset(openat(at.Get(), part.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    }
    start = slash + 1;
  }
  return -1;
}

}  // namespace

int OpenPlainFd(const std::filesystem::path& path, FileOpen, std::error_code& error) {
  if (path.native().size() < PATH_MAX) return OpenPlainFdAt(AT_FDCWD, path.c_str(), error);
  std::string name;
  const Descriptor directory(OpenParentByParts(path.native(), name));
  if (directory.Get() < 0) {
    error = LastError();
    return -1;
  }
  return OpenPlainFdAt(directory.Get(), name.c_str(), error);
}

bool StatPath(const std::filesystem::path& path, struct stat& status) {
  if (path.native().size() < PATH_MAX) return stat(path.c_str(), &status) == 0;
  std::string name;
  const Descriptor directory(OpenParentByParts(path.native(), name));
  return directory.Get() >= 0 && fstatat(directory.Get(), name.c_str(), &status, 0) == 0;
}

namespace {

bool SameEntry(const char* a, const char* b) {
  struct stat first {
  }, second{};
  return lstat(a, &first) == 0 && lstat(b, &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

}  // namespace

bool RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                            std::error_code& error) {
  errno = 0;
  int done = renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  // Only where the file system refuses the flag: a look, then the plain
  // rename, which would replace a `to` made between the two. No better is
  // to be had there; everywhere else the one call above refuses a `to`.
  if (done != 0 && errno == EINVAL) {
    struct stat there {};
    errno = EEXIST;
    if (lstat(to.c_str(), &there) != 0) done = rename(from.c_str(), to.c_str());
  }
  // Only a change of case, where the file system takes both names as one.
  if (done != 0 && errno == EEXIST && SameEntry(from.c_str(), to.c_str()))
    done = rename(from.c_str(), to.c_str());
  if (done != 0) {
    error = LastError();
    return false;
  }
  error.clear();
  return true;
}

bool RemovePlainFile(const std::filesystem::path& path, std::error_code& error) {
  errno = 0;
  if (unlink(path.c_str()) != 0) {
    error = LastError();
    return false;
  }
  error.clear();
  return true;
}

}  // namespace vk
