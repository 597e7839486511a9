#include "platform/dos/host_utilities.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/dos/file_writer.hpp"
#include "platform/dos/host_directory.hpp"
#include "platform/dos/host_files.hpp"

namespace vk {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxXattrBytes = std::size_t{64} * 1024;

// A part of a path to be made beneath a directory: one name, never a way up.
bool IsPlainPart(const std::string& part) {
  return !part.empty() && part != "." && part != ".." &&
         part.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
}

// Walks from `root` down through `parts`, making what is missing; each step
// opens a real directory only (O_NOFOLLOW), so no link can lead elsewhere.
bool WalkBeneath(const fs::path& root, const std::vector<std::string>& parts, Descriptor& at,
                 std::error_code& error) {
  at.Reset(open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (at.Get() < 0) {
    error = LastError();
    return false;
  }
  for (const std::string& part : parts) {
    if (!IsPlainPart(part)) {
      error = std::make_error_code(std::errc::invalid_argument);
      return false;
    }
    if (mkdirat(at.Get(), part.c_str(), 0777) != 0 && errno != EEXIST) {
      error = LastError();
      return false;
    }
    const int next =
        openat(at.Get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) {
      error = LastError();
      return false;
    }
    at.Reset(next);
  }
  return true;
}

}  // namespace

std::unique_ptr<HostDirectory> HostUtilities::OpenDirectory(const fs::path& path,
                                                            std::error_code& error) {
  return OpenHostDirectory(path, error);
}

XattrStatus HostUtilities::ReadXattr(const fs::path& path, const std::string& name,
                                     std::string& value) {
  const ssize_t size = getxattr(path.c_str(), name.c_str(), nullptr, 0);
  if (size < 0) return XattrStatusOf(errno);
  if (static_cast<std::size_t>(size) > kMaxXattrBytes) return XattrStatus::kFailed;
  value.assign(static_cast<std::size_t>(size), '\0');
  const ssize_t got = getxattr(path.c_str(), name.c_str(), value.data(), value.size());
  if (got < 0) return XattrStatusOf(errno);
  value.resize(static_cast<std::size_t>(got));
  return XattrStatus::kDone;
}

XattrStatus HostUtilities::WriteXattr(const fs::path& path, const std::string& name,
                                      std::string_view value) {
  if (setxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0) != 0)
    return XattrStatusOf(errno);
  return XattrStatus::kDone;
}

fs::perms HostUtilities::NewFilePermissions() {
  const mode_t mask = umask(0);  // read by setting it, so set it back
  umask(mask);
  return static_cast<fs::perms>(0666 & ~mask);
}

std::optional<DriveFigures> HostUtilities::Figures(const fs::path& root) {
  struct statvfs figures {};
  if (statvfs(root.c_str(), &figures) != 0) return std::nullopt;
  const std::uint64_t unit = figures.f_frsize != 0 ? figures.f_frsize : figures.f_bsize;
  if (unit == 0) return std::nullopt;
  return DriveFigures{figures.f_blocks * unit, figures.f_bavail * unit, unit};
}

std::optional<std::uint64_t> HostUtilities::FileSystemOf(const fs::path& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(status.st_dev);
}

bool HostUtilities::MakeDirectoriesBeneath(const fs::path& root,
                                           const std::vector<std::string>& parts,
                                           std::error_code& error) {
  Descriptor at;
  return WalkBeneath(root, parts, at, error);
}

std::unique_ptr<FileWriter> HostUtilities::WriteBeneath(const fs::path& root,
                                                        const std::vector<std::string>& parts,
                                                        const std::string& name,
                                                        std::error_code& error) {
  Descriptor at;
  if (!WalkBeneath(root, parts, at, error)) return nullptr;
  if (!IsPlainPart(name)) {
    error = std::make_error_code(std::errc::invalid_argument);
    return nullptr;
  }
  return WriteFileIn(std::move(at), name, WriteMode::kReplace, error);
}

}  // namespace vk
