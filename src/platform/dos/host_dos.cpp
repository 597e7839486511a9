#include "platform/dos/host_dos.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "platform/interpreter/child_run.hpp"

namespace vk {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLabelLinks = "/dev/disk/by-label";
constexpr const char* kUuidLinks = "/dev/disk/by-uuid";

// udev writes blanks and other characters of a label as \xHH.
std::string UnescapeLinkName(std::string_view name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' &&
        std::isxdigit(static_cast<unsigned char>(name[i + 2])) &&
        std::isxdigit(static_cast<unsigned char>(name[i + 3]))) {
      out += static_cast<char>(std::stoi(std::string(name.substr(i + 2, 2)), nullptr, 16));
      i += 3;
    } else {
      out += name[i];
    }
  }
  return out;
}

// The name of the link in `directory` that leads to `device`, or "".
std::string LinkTo(const char* directory, const std::string& device) {
  std::error_code error;
  const fs::path target = fs::canonical(device, error);
  if (error) return {};
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    std::error_code link_error;
    if (fs::canonical(it->path(), link_error) == target && !link_error)
      return it->path().filename().string();
  }
  return {};
}

// A serial from a file system UUID: a FAT one ("1234-ABCD") is the serial
// itself; of a longer one the first eight hex digits stand for it.
std::optional<std::uint32_t> SerialOf(std::string_view uuid) {
  std::string digits;
  for (char c : uuid) {
    if (std::isxdigit(static_cast<unsigned char>(c))) digits += c;
    if (digits.size() == 8) break;
  }
  if (digits.size() < 8) return std::nullopt;
  return static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16));
}

class PosixFile : public HostFile {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override { close(fd_); }
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  std::ptrdiff_t Read(std::span<char> buffer) override {
    while (true) {
      const ssize_t got = read(fd_, buffer.data(), buffer.size());
      if (got >= 0 || errno != EINTR) return got;
    }
  }
  bool Write(std::span<const char> bytes) override {
    while (!bytes.empty()) {
      const ssize_t put = write(fd_, bytes.data(), bytes.size());
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return false;
      bytes = bytes.subspan(static_cast<std::size_t>(put));
    }
    return true;
  }

 private:
  int fd_;
};

}  // namespace

HostDos::HostDos() : drives_(DriveMap::FromHost()) {}

std::vector<DosDrive> HostDos::Drives() {
  std::vector<DosDrive> drives;
  for (const MappedDrive& drive : drives_.Drives()) drives.push_back({drive.letter, drive.root});
  return drives;
}

VolumeId HostDos::Volume(char letter) {
  VolumeId volume;
  const MappedDrive* drive = drives_.Find(letter);
  if (drive == nullptr) return volume;
  if (drive->source.starts_with("/dev/")) {
    volume.label = UnescapeLinkName(LinkTo(kLabelLinks, drive->source));
    volume.serial = SerialOf(LinkTo(kUuidLinks, drive->source));
  }
  if (!volume.serial) {
    struct statvfs fs {};
    if (statvfs(drive->root.c_str(), &fs) == 0 && fs.f_fsid != 0)
      volume.serial = static_cast<std::uint32_t>(fs.f_fsid ^ (fs.f_fsid >> 32));
  }
  return volume;
}

std::optional<std::uint64_t> HostDos::FreeBytes(char letter) {
  const MappedDrive* drive = drives_.Find(letter);
  if (drive == nullptr) return std::nullopt;
  const auto space = DriveMap::SpaceOf(*drive);
  if (!space) return std::nullopt;
  return space->free_bytes;
}

std::string HostDos::SystemName() {
  struct utsname name {};
  if (uname(&name) != 0) return "an unknown system";
  return std::string(name.sysname) + " " + name.release;
}

std::unique_ptr<HostFile> HostDos::Open(const fs::path& path, FileOpen mode,
                                        std::error_code& error) {
  // What the path is, looked at before anything is opened: a device, pipe or
  // socket is never opened at all.
  struct stat before {};
  const bool exists = stat(path.c_str(), &before) == 0;
  if (exists && !S_ISREG(before.st_mode)) {
    error = std::make_error_code(S_ISDIR(before.st_mode) ? std::errc::is_a_directory
                                                         : std::errc::operation_not_permitted);
    return nullptr;
  }
  if (!exists && mode != FileOpen::kWrite) {
    error = std::make_error_code(std::errc::no_such_file_or_directory);
    return nullptr;
  }
  int flags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  if (mode == FileOpen::kRead) flags |= O_RDONLY;
  if (mode == FileOpen::kWrite) flags |= O_WRONLY | O_CREAT;
  if (mode == FileOpen::kAppend) flags |= O_WRONLY | O_APPEND;
  const int fd = open(path.c_str(), flags, 0666);
  if (fd < 0) {
    error = std::error_code(errno, std::generic_category());
    return nullptr;
  }
  // The same plain file still: it was not swapped for something else.
  struct stat after {};
  if (fstat(fd, &after) != 0 || !S_ISREG(after.st_mode) ||
      (exists && (after.st_dev != before.st_dev || after.st_ino != before.st_ino))) {
    close(fd);
    error = std::make_error_code(std::errc::operation_not_permitted);
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (mode == FileOpen::kWrite && ftruncate(fd, 0) != 0) {
    error = std::error_code(errno, std::generic_category());
    close(fd);
    return nullptr;
  }
  error.clear();
  return std::make_unique<PosixFile>(fd);
}

void HostDos::RunProgram(const fs::path& path, const std::vector<std::string>& arguments,
                         Console& console) {
  RunOnConsole(path.string(), arguments, console);
}

}  // namespace vk
