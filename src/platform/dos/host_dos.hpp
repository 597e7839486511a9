#pragma once

#include "dos/dos_host.hpp"
#include "platform/dos/host_utilities.hpp"
#include "platform/machine/drive_map.hpp"

namespace vk {

// The DOS layer's view of this host: the drive letters of the drive map the
// information screens use, volume labels and serials from the udev disk
// links (or the file system's id), plain files opened without blocking, and
// programs run in a pseudo-terminal.
class HostDos : public DosHost {
 public:
  HostDos();
  explicit HostDos(DriveMap drives) : drives_(std::move(drives)) {}

  std::vector<DosDrive> Drives() override;
  VolumeId Volume(char letter) override;
  std::optional<std::uint64_t> FreeBytes(const std::filesystem::path& directory) override;
  std::string SystemName() override;
  LocalTime LocalTimeAt(std::chrono::system_clock::time_point when) override;
  std::string EnvironmentValue(const std::string& name) override;
  std::unique_ptr<HostFile> Open(const std::filesystem::path& path, FileOpen mode,
                                 std::error_code& error) override;
  std::unique_ptr<FileWriter> WriteFile(const std::filesystem::path& path, WriteMode mode,
                                        std::error_code& error) override;
  std::unique_ptr<ScratchFile> MakeScratchFile(std::error_code& error) override;
  bool Rename(const std::filesystem::path& from, const std::filesystem::path& to,
              std::error_code& error) override;
  bool RemoveFile(const std::filesystem::path& path, std::error_code& error) override;
  int RunProgram(const std::filesystem::path& path, const std::vector<std::string>& arguments,
                 Console& console, const ProgramStreams& streams) override;

  DosUtilityHost& Utilities() override { return utilities_; }

 private:
  DriveMap drives_;
  HostUtilities utilities_;
};

}  // namespace vk
