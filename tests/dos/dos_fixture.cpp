#include "dos_fixture.hpp"

#include <array>
#include <atomic>

#include "platform/dos/file_writer.hpp"
#include "platform/dos/host_files.hpp"

namespace vk::test {

namespace {

std::time_t LocalSeconds(int year, int month, int day, int hour, int minute) {
  std::tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  parts.tm_isdst = -1;
  return std::mktime(&parts);
}

}  // namespace

std::unique_ptr<HostFile> FakeDosHost::Open(const fs::path& path, FileOpen mode,
                                            std::error_code& error) {
  const fs::file_type type = fs::status(path, error).type();
  opened.push_back({path, type, mode});
  if (type != fs::file_type::regular) {
    error = std::make_error_code(std::errc::operation_not_permitted);
    return nullptr;
  }
  // The host's own plain file, so a copy moves its bytes as on the host.
  const int fd = OpenPlainFd(path, mode, error);
  if (fd < 0) return nullptr;
  return std::make_unique<FdFile>(fd);
}

// The host's writer on a disk with only `room` bytes left.
class FullDiskWriter : public FileWriter {
 public:
  FullDiskWriter(std::unique_ptr<FileWriter> writer, std::uint64_t& room)
      : writer_(std::move(writer)), room_(room) {}
  bool Write(std::span<const char> bytes) override {
    if (bytes.size() > room_) return false;
    room_ -= bytes.size();
    return writer_->Write(bytes);
  }
  bool WriteAt(std::uint64_t offset, std::span<const char> bytes) override {
    return writer_->WriteAt(offset, bytes);  // over bytes already counted
  }
  void KeepTime(fs::file_time_type time) override { writer_->KeepTime(time); }
  bool Commit(std::error_code& error) override { return writer_->Commit(error); }

 private:
  std::unique_ptr<FileWriter> writer_;
  std::uint64_t& room_;
};

// The host's scratch file on a disk with only `room` bytes left.
class FullDiskScratch : public ScratchFile {
 public:
  FullDiskScratch(std::unique_ptr<ScratchFile> scratch, std::uint64_t& room)
      : scratch_(std::move(scratch)), room_(room) {}
  bool Append(std::span<const char> bytes) override {
    if (bytes.size() > room_) return false;
    room_ -= bytes.size();
    return scratch_->Append(bytes);
  }
  std::ptrdiff_t ReadAt(std::uint64_t offset, std::span<char> buffer) override {
    return scratch_->ReadAt(offset, buffer);
  }

 private:
  std::unique_ptr<ScratchFile> scratch_;
  std::uint64_t& room_;
};

std::unique_ptr<ScratchFile> FakeDosHost::MakeScratchFile(std::error_code& error) {
  ++scratch_files;
  auto scratch = MakeHostScratchFile(error);
  if (!scratch || !scratch_room) return scratch;
  return std::make_unique<FullDiskScratch>(std::move(scratch), *scratch_room);
}

int FakeDosHost::RunProgram(const fs::path& path, const std::vector<std::string>& arguments,
                            Console& console, const ProgramStreams& streams) {
  ProgramRun run{path, arguments, fs::current_path(), std::nullopt};
  if (streams.input != nullptr) {
    std::string input;
    std::array<char, 512> buffer;
    for (std::ptrdiff_t got; (got = streams.input->Read(buffer)) > 0;)
      input.append(buffer.data(), static_cast<std::size_t>(got));
    run.input = std::move(input);
  }
  programs.push_back(std::move(run));
  if (streams.output != nullptr) {
    streams.output->Write(std::span<const char>(program_output.data(), program_output.size()));
  } else {
    std::string_view shown = program_output;
    while (!shown.empty()) {
      const std::size_t end = shown.find("\r\n");
      console.PrintLine(shown.substr(0, end));
      shown.remove_prefix(end == std::string_view::npos ? shown.size() : end + 2);
    }
  }
  return exit_status;
}

std::unique_ptr<FileWriter> FakeDosHost::WriteFile(const fs::path& path, WriteMode mode,
                                                   std::error_code& error) {
  written.push_back({path, mode});
  auto writer = WriteHostFile(path, mode, error);
  if (!writer || !room) return writer;
  return std::make_unique<FullDiskWriter>(std::move(writer), *room);
}

bool FakeDosHost::Rename(const fs::path& from, const fs::path& to, std::error_code& error) {
  if (renames_across_devices && from.parent_path() != to.parent_path()) {
    error = std::make_error_code(std::errc::cross_device_link);
    return false;
  }
  return RenameWithoutReplacing(from, to, error);
}

bool FakeDosHost::RemoveFile(const fs::path& path, std::error_code& error) {
  return RemovePlainFile(path, error);
}

DosFixture::DosFixture() {
  static std::atomic<int> counter{0};
  root_ = fs::temp_directory_path() /
          ("vk-dos-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  fs::create_directories(c());
  fs::create_directories(d());
  saved_directory_ = fs::current_path();
  fs::current_path(c());
  host_.drives = {{'C', c()}, {'D', d()}};
  host_.volumes['C'] = {"VELKARION", 0x1A2B3C4D};
  host_.free_bytes[c()] = 1234567890;
  observed_.console = &console_;
}

DosFixture::~DosFixture() {
  std::error_code error;
  fs::current_path(saved_directory_, error);
  fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, error);
  for (auto it = fs::recursive_directory_iterator(root_, error);
       it != fs::recursive_directory_iterator(); it.increment(error)) {
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
  }
  fs::remove_all(root_, error);
}

DosCommandLayer& DosFixture::Layer() {
  if (!layer_) layer_ = std::make_unique<DosCommandLayer>(host_);
  return *layer_;
}

void DosFixture::StartIn(const fs::path& host_directory) {
  fs::current_path(host_directory);
}

std::vector<std::string> DosFixture::Rows(int last) {
  return RowsOf(screen(), last);
}

std::vector<std::string> DosFixture::RowsOf(const Screen& shown, int last) {
  std::vector<std::string> rows;
  for (int row = 1; row <= last; ++row) {
    std::string text = RowText(shown, row);
    text.erase(text.find_last_not_of(' ') + 1);
    rows.push_back(text);
  }
  return rows;
}

std::vector<std::string> DosFixture::Written() {
  std::vector<std::string> rows = Rows();
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

void DosFixture::SetTime(const fs::path& path, int year, int month, int day, int hour, int minute) {
  using namespace std::chrono;
  const auto system = system_clock::from_time_t(LocalSeconds(year, month, day, hour, minute));
  fs::last_write_time(path, file_clock::from_sys(system));
}

void DosFixture::File(const fs::path& path, const std::string& content, int year, int month,
                      int day, int hour, int minute) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
  SetTime(path, year, month, day, hour, minute);
}

void DosFixture::Directory(const fs::path& path, int year, int month, int day, int hour,
                           int minute) {
  fs::create_directories(path);
  SetTime(path, year, month, day, hour, minute);
}

std::string DosFixture::Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace vk::test
