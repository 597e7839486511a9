#include "platform/dos/host_directory.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "platform/dos/file_writer.hpp"
#include "platform/dos/host_files.hpp"

namespace vk {

namespace fs = std::filesystem;

namespace {

// getxattrat (Linux 6.13) has this number on the architectures of the
// common system call table; elsewhere it is not tried.
#if defined(SYS_getxattrat)
constexpr long kGetXattrAt = SYS_getxattrat;
#elif defined(__x86_64__) || defined(__aarch64__) || defined(__riscv)
constexpr long kGetXattrAt = 464;
#else
constexpr long kGetXattrAt = -1;
#endif

// The kernel's struct xattr_args.
struct XattrArgs {
  std::uint64_t value;
  std::uint32_t size;
  std::uint32_t flags;
};

// Cleared when the kernel has no getxattrat (or a filter refuses it).
std::atomic<bool> xattr_at_works{kGetXattrAt >= 0};

EntryKind KindOfType(unsigned char type) {
  switch (type) {
    case DT_REG:
      return EntryKind::kFile;
    case DT_DIR:
      return EntryKind::kDirectory;
    case DT_LNK:
      return EntryKind::kLink;
    case DT_UNKNOWN:
      return EntryKind::kUnknown;
    default:
      return EntryKind::kOther;
  }
}

class FdDirectory : public HostDirectory {
 public:
  // `path` names the directory while it is short enough to be walked by
  // the kernel; empty once it is not.
  FdDirectory(int fd, std::string path)
      : own_(std::make_shared<const Descriptor>(fd)), fd_(fd), path_(std::move(path)) {}

  bool List(const std::function<void(std::string_view name, EntryKind kind)>& each) override {
    if (listed_ && lseek(fd_, 0, SEEK_SET) != 0) return false;  // from the start again
    listed_ = true;
    alignas(dirent64) std::array<char, std::size_t{32} * 1024> buffer;
    while (true) {
      const ssize_t got = getdents64(fd_, buffer.data(), buffer.size());
      if (got == 0) return true;
      if (got < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      for (ssize_t at = 0; at < got;) {
        const auto* entry = reinterpret_cast<const dirent64*>(buffer.data() + at);
        at += entry->d_reclen;
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..") continue;
        each(name, KindOfType(entry->d_type));
      }
    }
  }

  std::optional<EntryStatus> Status(const std::string& name, bool follow) override {
    struct stat status {};
    if (fstatat(fd_, name.c_str(), &status, follow ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
      return std::nullopt;
    return StatusOf(status);
  }

  XattrStatus ReadXattr(const std::string& name, const std::string& key,
                        std::string& value) override {
    return ReadXattrWith(
        [&](void* buffer, std::size_t size) { return Get(name, key, buffer, size); }, value);
  }

  std::unique_ptr<OpenedEntry> OpenFile(const std::string& name, std::error_code& error) override {
    struct stat opened {};
    const int fd = OpenPlainFdAt(fd_, name.c_str(), error, &opened);
    if (fd < 0) return nullptr;
    return std::make_unique<FdFile>(fd, &opened);
  }

  std::unique_ptr<OpenedEntry> OpenListedFile(const std::string& name,
                                              std::error_code& error) override {
    struct stat opened {};
    const int fd = OpenListedPlainFdAt(fd_, name.c_str(), error, &opened);
    if (fd < 0) return nullptr;
    return std::make_unique<FdFile>(fd, &opened);
  }

  // The writer shares the directory's descriptor: no second one is made.
  std::unique_ptr<FileWriter> WriteFile(const std::string& name, WriteMode mode,
                                        std::error_code& error) override {
    return WriteFileIn(own_, name, mode, error);
  }

  std::unique_ptr<HostDirectory> Enter(const std::string& name, std::error_code& error) override {
    return Open(name, O_NOFOLLOW, error);
  }

  std::unique_ptr<HostDirectory> Make(const std::string& name, std::error_code& error) override {
    if (mkdirat(fd_, name.c_str(), 0777) != 0 && errno != EEXIST) {
      error = {errno, std::generic_category()};
      return nullptr;
    }
    return Open(name, 0, error);
  }

 private:
  // The subdirectory `name` opened with `flags` added.
  std::unique_ptr<HostDirectory> Open(const std::string& name, int flags, std::error_code& error) {
    const int fd = openat(fd_, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | flags);
    if (fd < 0) {
      error = {errno, std::generic_category()};
      return nullptr;
    }
    error.clear();
    std::string path;
    if (!path_.empty() && path_.size() + name.size() + 2 < PATH_MAX)
      path = (path_ == "/" ? path_ : path_ + "/") + name;
    return std::make_unique<FdDirectory>(fd, std::move(path));
  }

  // getxattr of `name` relative to the directory: getxattrat where the
  // kernel has it, else the path while it is short enough, else the
  // directory's descriptor in /proc.
  ssize_t Get(const std::string& name, const std::string& key, void* buffer, std::size_t size) {
    if (xattr_at_works.load(std::memory_order_relaxed)) {
      XattrArgs args{reinterpret_cast<std::uintptr_t>(buffer), static_cast<std::uint32_t>(size), 0};
      const long got = syscall(kGetXattrAt, fd_, name.c_str(), 0, key.c_str(), &args, sizeof args);
      if (got >= 0 || (errno != ENOSYS && errno != EPERM)) return got;
      xattr_at_works.store(false, std::memory_order_relaxed);
    }
    std::string path;
    if (!path_.empty() && path_.size() + name.size() + 2 < PATH_MAX) {
      path = (path_ == "/" ? path_ : path_ + "/") + name;
    } else {
      path = "/proc/self/fd/" + std::to_string(fd_) + "/" + name;
    }
    return getxattr(path.c_str(), key.c_str(), buffer, size);
  }

  SharedDescriptor own_;  // closes fd_ when the last of the directory and its writers goes
  int fd_;
  std::string path_;
  bool listed_ = false;  // read before: a new listing starts over
};

}  // namespace

void UseXattrAt(bool use) {
  xattr_at_works.store(use && kGetXattrAt >= 0, std::memory_order_relaxed);
}

std::unique_ptr<HostDirectory> OpenHostDirectory(const fs::path& path, std::error_code& error) {
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = {errno, std::generic_category()};
    return nullptr;
  }
  error.clear();
  std::string named = path.native();
  while (named.size() > 1 && named.back() == '/') named.pop_back();
  if (named.size() + 1 >= PATH_MAX) named.clear();
  return std::make_unique<FdDirectory>(fd, std::move(named));
}

}  // namespace vk
