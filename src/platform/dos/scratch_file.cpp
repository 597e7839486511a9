#include "platform/dos/scratch_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace vk {

namespace {

class FdScratchFile : public ScratchFile {
 public:
  explicit FdScratchFile(int fd) : fd_(fd) {}
  ~FdScratchFile() override { close(fd_); }
  FdScratchFile(const FdScratchFile&) = delete;
  FdScratchFile& operator=(const FdScratchFile&) = delete;

  bool Append(std::span<const char> bytes) override {
    while (!bytes.empty()) {
      const ssize_t put = pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(size_));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return false;
      bytes = bytes.subspan(static_cast<std::size_t>(put));
      size_ += static_cast<std::uint64_t>(put);
    }
    return true;
  }
  std::ptrdiff_t ReadAt(std::uint64_t offset, std::span<char> buffer) override {
    while (true) {
      const ssize_t got = pread(fd_, buffer.data(), buffer.size(), static_cast<off_t>(offset));
      if (got < 0 && errno == EINTR) continue;
      return got;
    }
  }

 private:
  int fd_;
  std::uint64_t size_ = 0;
};

std::string TemporaryDirectory() {
  const char* tmpdir = std::getenv("TMPDIR");
  if (tmpdir != nullptr && tmpdir[0] == '/') return tmpdir;
  return "/tmp";
}

}  // namespace

std::unique_ptr<ScratchFile> MakeHostScratchFile(std::error_code& error) {
  const std::string directory = TemporaryDirectory();
  int fd = open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) {
    std::string name = directory + "/velkarion-pipe-XXXXXX";
    fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) unlink(name.c_str());
  }
  if (fd < 0) {
    error = std::error_code(errno, std::generic_category());
    return nullptr;
  }
  error.clear();
  return std::make_unique<FdScratchFile>(fd);
}

}  // namespace vk
