#include "platform/dos/host_dos.hpp"

#include <sys/statvfs.h>
#include <sys/utsname.h>

#include <cctype>
#include <cstdlib>

#include "platform/dos/file_writer.hpp"
#include "platform/dos/host_files.hpp"
#include "platform/dos/scratch_file.hpp"
#include "platform/interpreter/child_run.hpp"
#include "platform/terminal/system_clock.hpp"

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

std::optional<std::uint64_t> HostDos::FreeBytes(const fs::path& directory) {
  const auto figures = utilities_.Figures(directory);
  if (!figures) return std::nullopt;
  return figures->free_bytes;
}

std::string HostDos::SystemName() {
  struct utsname name {};
  if (uname(&name) != 0) return "an unknown system";
  return std::string(name.sysname) + " " + name.release;
}

LocalTime HostDos::LocalTimeAt(std::chrono::system_clock::time_point when) {
  return vk::LocalTimeAt(when);
}

std::string HostDos::EnvironmentValue(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value != nullptr ? value : "";
}

std::unique_ptr<HostFile> HostDos::Open(const fs::path& path, FileOpen mode,
                                        std::error_code& error) {
  const int fd = OpenPlainFd(path, mode, error);
  if (fd < 0) return nullptr;
  return std::make_unique<FdFile>(fd);
}

std::unique_ptr<FileWriter> HostDos::WriteFile(const fs::path& path, WriteMode mode,
                                               std::error_code& error) {
  return WriteHostFile(path, mode, error);
}

std::unique_ptr<ScratchFile> HostDos::MakeScratchFile(std::error_code& error) {
  return MakeHostScratchFile(error);
}

bool HostDos::Rename(const fs::path& from, const fs::path& to, std::error_code& error) {
  return RenameWithoutReplacing(from, to, error);
}

bool HostDos::RemoveFile(const fs::path& path, std::error_code& error) {
  return RemovePlainFile(path, error);
}

int HostDos::RunProgram(const fs::path& path, const std::vector<std::string>& arguments,
                        Console& console, const ProgramStreams& streams) {
  ChildPipes pipes;
  if (streams.input != nullptr) {
    pipes.read_input = [input = streams.input](std::span<char> buffer) {
      return input->Read(buffer);
    };
  }
  if (streams.output != nullptr) {
    pipes.write_output = [output = streams.output](std::string_view bytes) {
      return output->Write(std::span<const char>(bytes.data(), bytes.size()));
    };
  }
  return RunOnConsole(path.string(), arguments, console, pipes);
}

}  // namespace vk
