#include "platform/machine/profile_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vk {

namespace {

// Closes the descriptor on every way out.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

// The bytes of a regular file of at most kMostProfileBytes. Opened without
// waiting (a FIFO would wait for a writer) and checked on the open file, so
// nothing can be swapped in between the check and the read.
std::string ReadProfileText(const std::string& path) {
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.Get() < 0)
    throw ProfileError(std::string("cannot read the profile: ") + std::strerror(errno));
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
    throw ProfileError("not a regular file");
  if (info.st_size > static_cast<off_t>(kMostProfileBytes))
    throw ProfileError("larger than " + std::to_string(kMostProfileBytes / 1024) + " KB");
  std::string text;
  char buffer[16384];
  for (;;) {
    const ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0)
      throw ProfileError(std::string("cannot read the profile: ") + std::strerror(errno));
    if (got == 0) return text;
    text.append(buffer, static_cast<std::size_t>(got));
    // A file that grows while it is read.
    if (text.size() > kMostProfileBytes)
      throw ProfileError("larger than " + std::to_string(kMostProfileBytes / 1024) + " KB");
  }
}

}  // namespace

PcModel LoadProfile(const std::string& path) {
  try {
    return ParseProfile(ReadProfileText(path));
  } catch (const ProfileError& e) {
    throw ProfileError(path + ": " + e.what());
  }
}

std::string LoadProfileName(const std::string& path) {
  try {
    return ProfileName(ReadProfileText(path));
  } catch (const ProfileError& e) {
    throw ProfileError(path + ": " + e.what());
  }
}

std::unique_ptr<Machine> LoadProfileMachine(const std::string& path, std::string& error) {
  try {
    return std::make_unique<ProfileMachine>(LoadProfile(path));
  } catch (const ProfileError& e) {
    error = e.what();
    return nullptr;
  }
}

}  // namespace vk
