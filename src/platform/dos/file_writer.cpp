#include "platform/dos/file_writer.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>

#include "platform/process/partial_files.hpp"

namespace vk {

namespace fs = std::filesystem;

namespace {

constexpr int kMostNameTries = 100;
constexpr std::size_t kNameKept = 200;  // of the target's name, in the temporary one

bool WriteAll(int fd, std::span<const char> bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(put));
  }
  return true;
}

// WriteAll at `offset`, the descriptor's own place left where it was.
bool WriteAllAt(int fd, std::uint64_t offset, std::span<const char> bytes) {
  while (!bytes.empty()) {
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
      errno = EFBIG;
      return false;
    }
    const ssize_t put = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(put));
    offset += static_cast<std::uint64_t>(put);
  }
  return true;
}

// ".NAME.Ab3xYz~": hidden, beside the target, and telling whose it was.
std::string TemporaryName(const std::string& name) {
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
  std::string temporary = "." + name.substr(0, kNameKept) + ".";
  for (int k = 0; k < 6; ++k) temporary += kLetters[pick(random)];
  return temporary + "~";
}

// copy_file_range from where each file stands: the kernel copies (or
// shares the blocks, on a file system that can). Anything but a full disk
// is left to read and write, which go on from the same places and say
// precisely what failed.
FileWriter::Moved CopyRange(int from, int to, std::size_t most) {
  while (true) {
    const ssize_t moved = ::copy_file_range(from, nullptr, to, nullptr, most, 0);
    if (moved > 0) return FileWriter::Moved::kSome;
    if (moved == 0) return FileWriter::Moved::kEnd;
    if (errno == EINTR) continue;
    if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG) return FileWriter::Moved::kWriteFault;
    return FileWriter::Moved::kUnsupported;
  }
}

timespec TimeSpec(fs::file_time_type time) {
  using namespace std::chrono;
  const auto since = time_point_cast<nanoseconds>(file_clock::to_sys(time)).time_since_epoch();
  const auto seconds = duration_cast<std::chrono::seconds>(since);
  timespec spec{};
  spec.tv_sec = static_cast<time_t>(seconds.count());
  spec.tv_nsec = static_cast<long>((since - seconds).count());
  if (spec.tv_nsec < 0) {
    spec.tv_nsec += 1000000000L;
    --spec.tv_sec;
  }
  return spec;
}

void SetTime(int fd, const std::optional<timespec>& time) {
  if (!time) return;
  const timespec times[2] = {{0, UTIME_OMIT}, *time};
  (void)::futimens(fd, times);
}

// A descriptor written to, held in a slot of the partial files' table until
// the writer is committed or cleaned up.
class DescriptorWriter : public FileWriter {
 public:
  DescriptorWriter(Descriptor file, int slot) : file_(std::move(file)), slot_(slot) {}
  DescriptorWriter(const DescriptorWriter&) = delete;
  DescriptorWriter& operator=(const DescriptorWriter&) = delete;

  bool Write(std::span<const char> bytes) override {
    return !committed_ && WriteAll(file_.Get(), bytes);
  }
  bool WriteAt(std::uint64_t offset, std::span<const char> bytes) override {
    return !committed_ && WriteAllAt(file_.Get(), offset, bytes);
  }
  Moved MoveFrom(HostFile& source, std::size_t most) override {
    const auto* plain = dynamic_cast<FdFile*>(&source);
    if (committed_ || plain == nullptr) return Moved::kUnsupported;
    return CopyRange(plain->Get(), file_.Get(), most);
  }
  void KeepTime(fs::file_time_type time) override { time_ = TimeSpec(time); }

 protected:
  // Sets the time kept and closes the file; false with `error` when the
  // host reports a failure only now (a network file system may).
  bool Close(std::error_code& error) {
    SetTime(file_.Get(), time_);
    errno = 0;
    if (::close(file_.Release()) == 0) return true;
    error = LastError();
    return false;
  }
  // The writer is done with: its slot is free again.
  void Finish() {
    committed_ = true;
    ReleasePartialFile(slot_);
  }

  Descriptor file_;
  int slot_;
  bool committed_ = false;
  std::optional<timespec> time_;
};

// A new file written under a temporary name, renamed over the target at
// Commit; removed unless committed.
class TemporaryWriter : public DescriptorWriter {
 public:
  TemporaryWriter(SharedDescriptor directory, std::string name, std::string temporary,
                  Descriptor file, int slot, bool replaces)
      : DescriptorWriter(std::move(file), slot),
        directory_(std::move(directory)),
        name_(std::move(name)),
        temporary_(std::move(temporary)),
        replaces_(replaces) {}
  ~TemporaryWriter() override {
    if (committed_) return;
    file_.Reset(-1);
    ::unlinkat(directory_->Get(), temporary_.c_str(), 0);
    ReleasePartialFile(slot_);
  }
  TemporaryWriter(const TemporaryWriter&) = delete;
  TemporaryWriter& operator=(const TemporaryWriter&) = delete;

  bool Commit(std::error_code& error) override {
    if (committed_) return true;
    if (!Close(error) || !Rename(error)) return false;
    Finish();
    return true;
  }

 private:
  // Over the target when it was there at the start; otherwise only while
  // no file has taken its name in between.
  bool Rename(std::error_code& error) {
    const int at = directory_->Get();
    errno = 0;
    int done = replaces_ ? ::renameat(at, temporary_.c_str(), at, name_.c_str())
                         : ::renameat2(at, temporary_.c_str(), at, name_.c_str(), RENAME_NOREPLACE);
    if (done != 0 && !replaces_ && errno == EINVAL) {  // a file system without the flag
      struct stat there {};
      errno = EEXIST;
      if (::fstatat(at, name_.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0)
        done = ::renameat(at, temporary_.c_str(), at, name_.c_str());
    }
    if (done != 0) error = LastError();
    return done == 0;
  }

  SharedDescriptor directory_;
  std::string name_, temporary_;
  bool replaces_;
};

// A file written with no name in the target's directory (O_TMPFILE), named
// only at Commit. Until then nothing is left to clean up: a file without a
// name goes with its descriptor, however the program ends, and making it
// costs the directory no entry to add and take out again. A new file takes
// the target's name only while no file has: linking never replaces. A
// replacement is linked under a fresh hidden name and renamed over the
// target, the signals that clean up held off from the one to the other, so
// only a kill or a power loss in that instant can leave the name behind.
class UnnamedWriter : public DescriptorWriter {
 public:
  UnnamedWriter(SharedDescriptor directory, std::string name, Descriptor file, bool replaces)
      : DescriptorWriter(std::move(file), -1),
        directory_(std::move(directory)),
        name_(std::move(name)),
        replaces_(replaces) {}

  bool Commit(std::error_code& error) override {
    if (committed_) return true;
    SetTime(file_.Get(), time_);
    if (!(replaces_ ? ReplaceTarget(error) : Link(name_, error) && CloseNamed(name_, error)))
      return false;
    Finish();
    return true;
  }

 private:
  // The file named `as` by its descriptor where the kernel lets the one who
  // opened it do so (Linux 6.10 on), else through /proc.
  bool Link(const std::string& as, std::error_code& error) {
    errno = 0;
    if (::linkat(file_.Get(), "", directory_->Get(), as.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno != EPERM && errno != ENOENT && errno != EINVAL) {
      error = LastError();
      return false;
    }
    const std::string self = "/proc/self/fd/" + std::to_string(file_.Get());
    errno = 0;
    if (::linkat(AT_FDCWD, self.c_str(), directory_->Get(), as.c_str(), AT_SYMLINK_FOLLOW) == 0)
      return true;
    error = LastError();
    return false;
  }

  // Closes the file once named `as`; a late write error takes the name away.
  bool CloseNamed(const std::string& as, std::error_code& error) {
    errno = 0;
    if (::close(file_.Release()) == 0) return true;
    error = LastError();
    ::unlinkat(directory_->Get(), as.c_str(), 0);
    return false;
  }

  bool ReplaceTarget(std::error_code& error) {
    const ScopedSignalBlock blocked;
    std::string temporary;
    bool linked = false;
    for (int tries = 0; !linked && tries < kMostNameTries; ++tries) {
      temporary = TemporaryName(name_);
      linked = Link(temporary, error);
      if (!linked && error != std::errc::file_exists) return false;
    }
    if (!linked || !CloseNamed(temporary, error)) return false;
    const int at = directory_->Get();
    errno = 0;
    if (::renameat(at, temporary.c_str(), at, name_.c_str()) == 0) return true;
    error = LastError();
    ::unlinkat(at, temporary.c_str(), 0);
    return false;
  }

  SharedDescriptor directory_;
  std::string name_;
  bool replaces_;
};

// The target's owner where the host lets it be kept, and its permissions.
void TakeOwnerAndMode(int fd, const struct stat& was) {
  if (was.st_uid != ::geteuid() || was.st_gid != ::getegid())
    (void)::fchown(fd, was.st_uid, was.st_gid);
  (void)::fchmod(fd, was.st_mode & 0777);
}

// The writer of a new file, or of one replacing `was`, through O_TMPFILE;
// nullptr (the directory kept) where the file system or the host has none,
// or no /proc to name it by.
std::atomic<bool> unnamed_files{true};

std::unique_ptr<FileWriter> Unnamed(const SharedDescriptor& directory, const std::string& name,
                                    const struct stat* was) {
  static const bool named_by_proc = ::access("/proc/self/fd", F_OK) == 0;
  if (!named_by_proc || !unnamed_files.load(std::memory_order_relaxed)) return nullptr;
  Descriptor file(::openat(directory->Get(), ".", O_WRONLY | O_TMPFILE | O_CLOEXEC,
                           was != nullptr ? 0600 : 0666));
  if (file.Get() < 0) return nullptr;
  if (was != nullptr) TakeOwnerAndMode(file.Get(), *was);
  return std::make_unique<UnnamedWriter>(directory, name, std::move(file), was != nullptr);
}

// Bytes added at the end of the file itself, cut off again unless committed.
class AppendWriter : public DescriptorWriter {
 public:
  AppendWriter(Descriptor file, off_t length, int slot)
      : DescriptorWriter(std::move(file), slot), length_(length) {}
  ~AppendWriter() override {
    if (committed_) return;
    (void)::ftruncate(file_.Get(), length_);
    ReleasePartialFile(slot_);
  }
  AppendWriter(const AppendWriter&) = delete;
  AppendWriter& operator=(const AppendWriter&) = delete;

  // The bytes before the end are the file's own, never written over.
  bool WriteAt(std::uint64_t, std::span<const char>) override { return false; }

  bool Commit(std::error_code& error) override {
    if (committed_) return true;
    Finish();  // the bytes stand; a late failure to close cannot take them back
    return Close(error);
  }

 private:
  off_t length_;
};

// Reserves a slot of the partial files' table; -1 with `error` when full.
int Reserve(std::error_code& error) {
  const int slot = ReservePartialFile();
  if (slot < 0) error = std::make_error_code(std::errc::too_many_files_open);
  return slot;
}

std::unique_ptr<FileWriter> Append(int directory, const std::string& name, const struct stat& was,
                                   std::error_code& error) {
  Descriptor file(::openat(directory, name.c_str(),
                           O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat now {};
  if (file.Get() < 0 || ::fstat(file.Get(), &now) != 0) {
    error = LastError();
    return nullptr;
  }
  if (!S_ISREG(now.st_mode) || now.st_dev != was.st_dev || now.st_ino != was.st_ino) {
    error = std::make_error_code(std::errc::operation_not_permitted);
    return nullptr;
  }
  ::fcntl(file.Get(), F_SETFL, ::fcntl(file.Get(), F_GETFL) & ~O_NONBLOCK);
  const ScopedSignalBlock blocked;
  const int slot = Reserve(error);
  if (slot < 0) return nullptr;
  ArmPartialAppend(slot, file.Get(), now.st_size);
  return std::make_unique<AppendWriter>(std::move(file), now.st_size, slot);
}

std::unique_ptr<FileWriter> Replace(SharedDescriptor directory, const std::string& name,
                                    const struct stat* was, std::error_code& error) {
  if (auto unnamed = Unnamed(directory, name, was)) return unnamed;
  std::string temporary;
  Descriptor file;
  int slot = -1;
  {
    const ScopedSignalBlock blocked;
    slot = Reserve(error);
    if (slot < 0) return nullptr;
    for (int tries = 0; tries < kMostNameTries && file.Get() < 0; ++tries) {
      temporary = TemporaryName(name);
      errno = 0;
      file.Reset(::openat(directory->Get(), temporary.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          was != nullptr ? 0600 : 0666));
      if (file.Get() < 0 && errno != EEXIST) break;
    }
    if (file.Get() < 0) {
      error = LastError();
      ReleasePartialFile(slot);
      return nullptr;
    }
    ArmPartialTemporary(slot, directory->Get(), temporary.c_str());
  }
  if (was != nullptr) TakeOwnerAndMode(file.Get(), *was);
  return std::make_unique<TemporaryWriter>(std::move(directory), name, std::move(temporary),
                                           std::move(file), slot, was != nullptr);
}

// WriteFileIn once `name` has been looked at in `directory`: whether it
// `exists`, and what it is in `was`.
std::unique_ptr<FileWriter> WriteLookedAt(SharedDescriptor directory, const std::string& name,
                                          WriteMode mode, bool exists, const struct stat& was,
                                          std::error_code& error) {
  if (exists && !S_ISREG(was.st_mode)) {
    error = std::make_error_code(S_ISDIR(was.st_mode) ? std::errc::is_a_directory
                                                      : std::errc::operation_not_permitted);
    return nullptr;
  }
  if (exists && mode == WriteMode::kAppend) return Append(directory->Get(), name, was, error);
  return Replace(std::move(directory), name, exists ? &was : nullptr, error);
}

bool IsOneName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// The directory holding `path`, for its name's look and writer.
bool OpenDirectoryOf(const fs::path& path, Descriptor& at, std::error_code& error) {
  const fs::path directory = path.has_parent_path() ? path.parent_path() : fs::path(".");
  at.Reset(::open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (at.Get() < 0) error = LastError();
  return at.Get() >= 0;
}

}  // namespace

void UseUnnamedFiles(bool use) {
  unnamed_files.store(use, std::memory_order_relaxed);
}

std::unique_ptr<FileWriter> WriteFileIn(Descriptor directory, const std::string& name,
                                        WriteMode mode, std::error_code& error) {
  return WriteFileIn(std::make_shared<const Descriptor>(std::move(directory)), name, mode, error);
}

std::unique_ptr<FileWriter> WriteFileIn(const SharedDescriptor& directory, const std::string& name,
                                        WriteMode mode, std::error_code& error) {
  error.clear();
  if (directory->Get() < 0) {
    error = std::make_error_code(std::errc::bad_file_descriptor);
    return nullptr;
  }
  if (!IsOneName(name)) {
    error = std::make_error_code(std::errc::invalid_argument);
    return nullptr;
  }
  if (mode == WriteMode::kNew) return Replace(directory, name, nullptr, error);
  struct stat was {};
  const bool exists = ::fstatat(directory->Get(), name.c_str(), &was, AT_SYMLINK_NOFOLLOW) == 0;
  return WriteLookedAt(directory, name, mode, exists, was, error);
}

std::unique_ptr<FileWriter> WriteHostFile(const fs::path& path, WriteMode mode,
                                          std::error_code& error) {
  error.clear();
  const std::string name = path.filename().string();
  if (!IsOneName(name)) {
    error = std::make_error_code(std::errc::invalid_argument);
    return nullptr;
  }
  Descriptor at;
  if (!OpenDirectoryOf(path, at, error)) return nullptr;
  auto shared = std::make_shared<const Descriptor>(std::move(at));
  if (mode == WriteMode::kNew) return Replace(std::move(shared), name, nullptr, error);
  struct stat was {};
  const bool exists = ::fstatat(shared->Get(), name.c_str(), &was, AT_SYMLINK_NOFOLLOW) == 0;
  if (!exists || !S_ISLNK(was.st_mode))
    return WriteLookedAt(std::move(shared), name, mode, exists, was, error);
  // Written through: the file the link names is replaced, the link stays.
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) {
    error = LastError();
    return nullptr;
  }
  const fs::path target = real;
  std::free(real);
  if (!OpenDirectoryOf(target, at, error)) return nullptr;
  return WriteFileIn(std::move(at), target.filename().string(), mode, error);
}

}  // namespace vk
