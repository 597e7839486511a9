// ZIP archives through libzip, loaded with dlopen when an archiver first runs:
// linked in, the library and the crypto library it pulls in would cost every
// start of the program more than a millisecond.

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <span>
#include <string>

#include "platform/dos/host_files.hpp"
#include "platform/dos/host_utilities.hpp"
#include "platform/loaded_library.hpp"

namespace vk {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLibrary = "libzip.so.4";
constexpr zip_int64_t kMaxEntries = 100000;
constexpr std::size_t kReadChunk = std::size_t{64} * 1024;
constexpr off_t kSmallFile = off_t{16} * 1024;
constexpr zip_uint32_t kNormalLevel = 6;

// The functions used, resolved by name.
struct LibZip {
// clang-format off
#define VK_ZIP_FUNCTIONS(X) \
  X(zip_close) \
  X(zip_discard) \
  X(zip_error_fini) \
  X(zip_error_init) \
  X(zip_error_init_with_code) \
  X(zip_error_set) \
  X(zip_error_strerror) \
  X(zip_error_to_data) \
  X(zip_fclose) \
  X(zip_fdopen) \
  X(zip_file_add) \
  X(zip_file_get_error) \
  X(zip_file_get_external_attributes) \
  X(zip_file_set_external_attributes) \
  X(zip_file_set_mtime) \
  X(zip_fopen_index) \
  X(zip_fread) \
  X(zip_get_num_entries) \
  X(zip_open_from_source) \
  X(zip_register_cancel_callback_with_state) \
  X(zip_set_file_compression) \
  X(zip_source_free) \
  X(zip_source_function) \
  X(zip_source_function_create) \
  X(zip_source_make_command_bitmap) \
  X(zip_source_seek_compute_offset) \
  X(zip_stat_index) \
  X(zip_stat_init) \
  X(zip_strerror)
// clang-format on
// NOLINTNEXTLINE(bugprone-macro-parentheses): the argument is a declarator name
#define VK_ZIP_POINTER(name) decltype(&::name) name = nullptr;
  VK_ZIP_FUNCTIONS(VK_ZIP_POINTER)
#undef VK_ZIP_POINTER
};

// The library, or nullptr, with `failure` saying why, when this host has
// none (or an unusable one).
const LibZip* Library(std::string& failure) {
  static LibZip library;
  static const LoadedLibrary loaded = [] {
#define VK_ZIP_ENTRY(name) FunctionSlot(#name, library.name),
    const LibraryFunction table[] = {VK_ZIP_FUNCTIONS(VK_ZIP_ENTRY)};
#undef VK_ZIP_ENTRY
    return LoadLibrary(kLibrary, table);
  }();
  // The package recommends libzip4 rather than needing it: a host without it
  // is told which package the archivers want.
  if (!loaded && loaded.failure.find("cannot open shared object file") != std::string::npos)
    failure = std::string("the ZIP library ") + kLibrary + " is not installed (package libzip4)";
  else if (!loaded)
    failure = "the ZIP library cannot be used: " + loaded.failure;
  return loaded ? &library : nullptr;
}

std::string CodeText(const LibZip& zip, int code) {
  zip_error_t error;
  zip.zip_error_init_with_code(&error, code);
  std::string text = zip.zip_error_strerror(&error);
  zip.zip_error_fini(&error);
  return text;
}

class LibZipReader : public ZipReader {
 public:
  LibZipReader(const LibZip& zip, zip_t* archive) : zip_(zip), archive_(archive) {}
  ~LibZipReader() override { zip_.zip_discard(archive_); }
  LibZipReader(const LibZipReader&) = delete;
  LibZipReader& operator=(const LibZipReader&) = delete;

  bool Load(std::string& error) {
    const zip_int64_t count = zip_.zip_get_num_entries(archive_, 0);
    if (count < 0 || count > kMaxEntries) {
      error = "too many entries";
      return false;
    }
    for (zip_int64_t i = 0; i < count; ++i) {
      const auto index = static_cast<zip_uint64_t>(i);
      zip_stat_t stat;
      zip_.zip_stat_init(&stat);
      if (zip_.zip_stat_index(archive_, index, 0, &stat) != 0) {
        error = zip_.zip_strerror(archive_);
        return false;
      }
      ZipEntry entry;
      if (stat.valid & ZIP_STAT_NAME) entry.name = stat.name;
      if (stat.valid & ZIP_STAT_SIZE) entry.size = stat.size;
      if (stat.valid & ZIP_STAT_COMP_SIZE) entry.compressed_size = stat.comp_size;
      if (stat.valid & ZIP_STAT_CRC) entry.crc = stat.crc;
      if (stat.valid & ZIP_STAT_COMP_METHOD) entry.method = stat.comp_method;
      if (stat.valid & ZIP_STAT_MTIME) entry.modified = stat.mtime;
      if (stat.valid & ZIP_STAT_ENCRYPTION_METHOD)
        entry.encrypted = stat.encryption_method != ZIP_EM_NONE;
      zip_uint8_t system = 0;
      zip_uint32_t attributes = 0;
      if (zip_.zip_file_get_external_attributes(archive_, index, 0, &system, &attributes) == 0) {
        entry.dos_attributes = static_cast<std::uint8_t>(attributes & 0xFF);
        if (system == ZIP_OPSYS_UNIX) entry.symbolic_link = S_ISLNK(attributes >> 16);
      }
      entries_.push_back(std::move(entry));
    }
    return true;
  }

  const std::vector<ZipEntry>& Entries() const override { return entries_; }

  bool Read(std::size_t index, const std::function<bool(std::string_view)>& sink,
            std::string& error) override {
    zip_file_t* file = zip_.zip_fopen_index(archive_, index, 0);
    if (file == nullptr) {
      error = zip_.zip_strerror(archive_);
      return false;
    }
    std::vector<char> buffer(kReadChunk);
    bool whole = false;
    while (true) {
      const zip_int64_t got = zip_.zip_fread(file, buffer.data(), buffer.size());
      if (got < 0) {
        error = zip_.zip_error_strerror(zip_.zip_file_get_error(file));
        break;
      }
      if (got == 0) {
        whole = true;
        break;
      }
      if (!sink(std::string_view(buffer.data(), static_cast<std::size_t>(got)))) break;
    }
    const int closed = zip_.zip_fclose(file);
    if (whole && closed != 0) {
      error = CodeText(zip_, closed);
      return false;
    }
    return whole;
  }

 private:
  const LibZip& zip_;
  zip_t* archive_;
  std::vector<ZipEntry> entries_;
};

// A file added to an archive, opened only when libzip reads it.
struct FileSource {
  const LibZip* zip;
  fs::path path;
  std::time_t modified;
  int fd = -1;
  zip_error_t error;
};

zip_int64_t ReadSource(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto* source = static_cast<FileSource*>(state);
  const LibZip& zip = *source->zip;
  switch (command) {
    case ZIP_SOURCE_OPEN: {
      std::error_code opened;
      source->fd = OpenPlainFd(source->path, FileOpen::kRead, opened);
      if (source->fd < 0) {
        zip.zip_error_set(&source->error, ZIP_ER_OPEN, opened.value());
        return -1;
      }
      return 0;
    }
    case ZIP_SOURCE_READ:
      while (true) {
        const ssize_t got = read(source->fd, data, length);
        if (got >= 0) return got;
        if (errno != EINTR) {
          zip.zip_error_set(&source->error, ZIP_ER_READ, errno);
          return -1;
        }
      }
    case ZIP_SOURCE_CLOSE:
      if (source->fd >= 0) close(source->fd);
      source->fd = -1;
      return 0;
    case ZIP_SOURCE_STAT: {
      auto* stat_out = static_cast<zip_stat_t*>(data);
      zip.zip_stat_init(stat_out);
      stat_out->mtime = source->modified;
      stat_out->valid |= ZIP_STAT_MTIME;
      struct stat status {};
      if (StatPath(source->path, status) && S_ISREG(status.st_mode)) {
        stat_out->size = static_cast<zip_uint64_t>(status.st_size);
        stat_out->valid |= ZIP_STAT_SIZE;
      }
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
      return zip.zip_error_to_data(&source->error, data, length);
    case ZIP_SOURCE_FREE:
      if (source->fd >= 0) close(source->fd);
      zip.zip_error_fini(&source->error);
      delete source;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip.zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                                -1);
    default:
      zip.zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

// The archive's own file as libzip reads and writes it: the archive that
// was there read through its descriptor, the new one written through the
// writer Commit hands on, which puts it in place when libzip commits and is
// dropped uncommitted (nothing left, nothing replaced) when libzip rolls
// back or gives up.
struct ArchiveFile {
  const LibZip* zip;
  Descriptor old;  // -1: there was none, and libzip makes a new archive
  std::uint64_t old_size = 0;
  std::uint64_t read_at = 0;
  std::unique_ptr<FileWriter> target;
  std::uint64_t write_at = 0;  // where the next bytes go
  std::uint64_t written = 0;   // how far the new file reaches
  zip_error_t error;

  zip_int64_t Fail(int code, int system_code) {
    zip->zip_error_set(&error, code, system_code);
    return -1;
  }
};

// errno after a call that failed, or ENOSPC when it set none (a writer
// says only that not every byte went: a full disk or a size limit).
int FailureCode() {
  return errno != 0 ? errno : ENOSPC;
}

zip_int64_t ReadOld(ArchiveFile& file, void* data, zip_uint64_t length) {
  while (true) {
    const ssize_t got = ::pread(file.old.Get(), data, length, static_cast<off_t>(file.read_at));
    if (got >= 0) {
      file.read_at += static_cast<std::uint64_t>(got);
      return got;
    }
    if (errno != EINTR) return file.Fail(ZIP_ER_READ, errno);
  }
}

zip_int64_t StatOld(ArchiveFile& file, void* data, zip_uint64_t length) {
  // No archive there: libzip then makes a new one, as for a missing file.
  if (file.old.Get() < 0) return file.Fail(ZIP_ER_READ, ENOENT);
  if (length < sizeof(zip_stat_t)) return file.Fail(ZIP_ER_INVAL, 0);
  auto* stat_out = static_cast<zip_stat_t*>(data);
  file.zip->zip_stat_init(stat_out);
  stat_out->size = file.old_size;
  stat_out->valid |= ZIP_STAT_SIZE;
  return sizeof(zip_stat_t);
}

// Bytes at `write_at`: over those already written where it is before the
// end (a header filled in), on at the end for the rest.
zip_int64_t WriteNew(ArchiveFile& file, const void* data, zip_uint64_t length) {
  if (!file.target) return file.Fail(ZIP_ER_INTERNAL, 0);
  std::span<const char> bytes(static_cast<const char*>(data), length);
  const std::uint64_t over = std::min<std::uint64_t>(bytes.size(), file.written - file.write_at);
  errno = 0;
  if (over > 0 && !file.target->WriteAt(file.write_at, bytes.first(over)))
    return file.Fail(ZIP_ER_WRITE, FailureCode());
  errno = 0;
  if (over < bytes.size() && !file.target->Write(bytes.subspan(over)))
    return file.Fail(ZIP_ER_WRITE, FailureCode());
  file.write_at += bytes.size();
  file.written = std::max(file.written, file.write_at);
  return static_cast<zip_int64_t>(length);
}

zip_int64_t CommitNew(ArchiveFile& file) {
  if (!file.target) return file.Fail(ZIP_ER_INTERNAL, 0);
  std::error_code committed;
  const bool done = file.target->Commit(committed);
  file.target.reset();
  if (!done) return file.Fail(ZIP_ER_WRITE, committed ? committed.value() : EIO);
  return 0;
}

// Moves `at` as the seek's arguments say, within the `reach` bytes there
// are; -1 (and `at` kept) for a place outside them.
zip_int64_t Seek(ArchiveFile& file, std::uint64_t& at, std::uint64_t reach, void* arguments,
                 zip_uint64_t arguments_size) {
  const zip_int64_t to =
      file.zip->zip_source_seek_compute_offset(at, reach, arguments, arguments_size, &file.error);
  if (to < 0) return -1;
  at = static_cast<std::uint64_t>(to);
  return 0;
}

zip_int64_t ArchiveCommand(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto& file = *static_cast<ArchiveFile*>(state);
  switch (command) {
    case ZIP_SOURCE_OPEN:
      file.read_at = 0;
      return file.old.Get() >= 0 ? 0 : file.Fail(ZIP_ER_OPEN, ENOENT);
    case ZIP_SOURCE_READ:
      return ReadOld(file, data, length);
    case ZIP_SOURCE_CLOSE:
      return 0;
    case ZIP_SOURCE_STAT:
      return StatOld(file, data, length);
    case ZIP_SOURCE_SEEK:
      return Seek(file, file.read_at, file.old_size, data, length);
    case ZIP_SOURCE_TELL:
      return static_cast<zip_int64_t>(file.read_at);
    case ZIP_SOURCE_BEGIN_WRITE:
      file.write_at = file.written = 0;
      return file.target ? 0 : file.Fail(ZIP_ER_INTERNAL, 0);
    case ZIP_SOURCE_WRITE:
      return WriteNew(file, data, length);
    case ZIP_SOURCE_SEEK_WRITE:
      return Seek(file, file.write_at, file.written, data, length);
    case ZIP_SOURCE_TELL_WRITE:
      return static_cast<zip_int64_t>(file.write_at);
    case ZIP_SOURCE_COMMIT_WRITE:
      return CommitNew(file);
    case ZIP_SOURCE_ROLLBACK_WRITE:
      file.target.reset();
      return 0;
    case ZIP_SOURCE_ACCEPT_EMPTY:
      return 0;  // an empty file is not an archive, as libzip's own files say
    case ZIP_SOURCE_ERROR:
      return file.zip->zip_error_to_data(&file.error, data, length);
    case ZIP_SOURCE_FREE:
      file.zip->zip_error_fini(&file.error);
      delete &file;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return file.zip->zip_source_make_command_bitmap(
          ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_SEEK,
          ZIP_SOURCE_TELL, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE,
          ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_COMMIT_WRITE, ZIP_SOURCE_ROLLBACK_WRITE,
          ZIP_SOURCE_REMOVE, ZIP_SOURCE_ACCEPT_EMPTY, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
          ZIP_SOURCE_SUPPORTS, -1);
    default:
      // ZIP_SOURCE_REMOVE among them: libzip asks it only of an archive
      // left with no entries, which PKZIP, always adding, never makes.
      return file.Fail(ZIP_ER_OPNOTSUPP, 0);
  }
}

int CancelWhenAsked(zip_t*, void* state) {
  const auto* stop = static_cast<const StopCheck*>(state);
  return *stop && (*stop)() ? 1 : 0;
}

class LibZipWriter : public ZipWriter {
 public:
  LibZipWriter(const LibZip& zip, zip_t* archive, ArchiveFile& file, bool existed)
      : zip_(zip), archive_(archive), file_(file), existed_(existed) {}
  ~LibZipWriter() override {
    if (archive_ != nullptr) zip_.zip_discard(archive_);
  }
  LibZipWriter(const LibZipWriter&) = delete;
  LibZipWriter& operator=(const LibZipWriter&) = delete;

  bool Existed() const override { return existed_; }

  bool Add(const std::string& name, const fs::path& path, std::time_t modified,
           std::uint8_t dos_attributes, ZipLevel level, std::string& error) override {
    struct stat status {};
    if (!StatPath(path, status) || !S_ISREG(status.st_mode)) {
      error = "not a plain file";
      return false;
    }
    auto* state = new FileSource{&zip_, path, modified, -1, {}};
    zip_.zip_error_init(&state->error);
    zip_source_t* source = zip_.zip_source_function(archive_, ReadSource, state);
    if (source == nullptr) {
      zip_.zip_error_fini(&state->error);
      delete state;
      error = zip_.zip_strerror(archive_);
      return false;
    }
    const zip_int64_t index =
        zip_.zip_file_add(archive_, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_GUESS);
    if (index < 0) {
      error = zip_.zip_strerror(archive_);
      zip_.zip_source_free(source);
      return false;
    }
    const auto at = static_cast<zip_uint64_t>(index);
    // The Unix mode above, DOS's attributes in the low byte, as unzip reads them.
    const auto mode = static_cast<zip_uint32_t>(S_IFREG | (status.st_mode & 07777));
    zip_.zip_file_set_external_attributes(archive_, at, 0, ZIP_OPSYS_UNIX,
                                          (mode << 16) | dos_attributes);
    zip_.zip_file_set_mtime(archive_, at, modified, 0);
    // libzip's default deflates at zlib's most and stores what that cannot
    // shrink; PKZIP's normal level is zlib's default, as zip's is. Told a
    // level, libzip always deflates (zlib still stores the blocks it cannot
    // shrink, a few bytes more), so small files, which cost little at the
    // most and often do not shrink, keep the default.
    if (level == ZipLevel::kNormal && status.st_size >= kSmallFile &&
        zip_.zip_set_file_compression(archive_, at, ZIP_CM_DEFLATE, kNormalLevel) != 0) {
      error = zip_.zip_strerror(archive_);
      return false;
    }
    return true;
  }

  bool Commit(std::unique_ptr<FileWriter> target, const StopCheck& stop,
              std::string& error) override {
    if (archive_ == nullptr || !target) {
      error = CodeText(zip_, ZIP_ER_INVAL);
      return false;
    }
    file_.target = std::move(target);
    zip_.zip_register_cancel_callback_with_state(archive_, CancelWhenAsked, nullptr,
                                                 const_cast<StopCheck*>(&stop));
    if (zip_.zip_close(archive_) == 0) {
      archive_ = nullptr;
      return true;
    }
    error = zip_.zip_strerror(archive_);
    zip_.zip_discard(archive_);
    archive_ = nullptr;
    return false;
  }

 private:
  const LibZip& zip_;
  zip_t* archive_;
  ArchiveFile& file_;  // the archive's source, freed with `archive_`
  bool existed_;
};

}  // namespace

std::unique_ptr<ZipReader> HostUtilities::OpenZip(const fs::path& path, std::string& error) {
  const LibZip* zip = Library(error);
  if (zip == nullptr) return nullptr;
  std::error_code opened;
  const int fd = OpenPlainFd(path, FileOpen::kRead, opened);
  if (fd < 0) {
    error = opened.message();
    return nullptr;
  }
  int code = 0;
  zip_t* archive = zip->zip_fdopen(fd, 0, &code);
  if (archive == nullptr) {
    close(fd);
    error = CodeText(*zip, code);
    return nullptr;
  }
  auto reader = std::make_unique<LibZipReader>(*zip, archive);
  if (!reader->Load(error)) return nullptr;
  return reader;
}

std::unique_ptr<ZipWriter> HostUtilities::WriteZip(const fs::path& path, std::string& error) {
  const LibZip* zip = Library(error);
  if (zip == nullptr) return nullptr;
  // An archive there is read only when it is a plain file: a pipe or a
  // device is never opened.
  struct stat status {};
  const bool existed = StatPath(path, status);
  if (existed && !S_ISREG(status.st_mode)) {
    error = "not a plain file";
    return nullptr;
  }
  auto file = std::make_unique<ArchiveFile>();
  file->zip = zip;
  zip->zip_error_init(&file->error);
  if (existed) {
    std::error_code opened;
    file->old.Reset(OpenPlainFd(path, FileOpen::kRead, opened));
    if (file->old.Get() < 0 || ::fstat(file->old.Get(), &status) != 0) {
      error = opened ? opened.message() : LastError().message();
      zip->zip_error_fini(&file->error);
      return nullptr;
    }
    file->old_size = static_cast<std::uint64_t>(status.st_size);
  }
  zip_error_t failure;
  zip->zip_error_init(&failure);
  zip_source_t* source = zip->zip_source_function_create(ArchiveCommand, file.get(), &failure);
  if (source == nullptr) {
    error = zip->zip_error_strerror(&failure);
    zip->zip_error_fini(&failure);
    zip->zip_error_fini(&file->error);
    return nullptr;
  }
  ArchiveFile& kept = *file.release();  // the source's now: freed with it
  zip_t* archive = zip->zip_open_from_source(source, ZIP_CREATE, &failure);
  if (archive == nullptr) {
    error = zip->zip_error_strerror(&failure);
    zip->zip_error_fini(&failure);
    zip->zip_source_free(source);
    return nullptr;
  }
  zip->zip_error_fini(&failure);
  return std::make_unique<LibZipWriter>(*zip, archive, kept, existed);
}

}  // namespace vk
