#pragma once

// What the DOS command layer needs of the host beyond the C++ standard
// library. The layer declares it; src/platform/dos implements it and the tests
// use fakes on temporary directories.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "console/host.hpp"

namespace vk {

class Console;
class DosUtilityHost;  // dos/utility_host.hpp

// A drive letter and the host directory it stands for.
struct DosDrive {
  char letter = 'C';  // 'A' to 'Z'
  std::filesystem::path root;
};

struct VolumeId {
  std::string label;                    // empty: the volume has no label
  std::optional<std::uint32_t> serial;  // shown as XXXX-XXXX
};

// An open plain file. Reads and writes move on from where the last one ended.
class HostFile {
 public:
  virtual ~HostFile() = default;
  // Up to buffer.size() bytes; 0 at the end of the file. -1 on a read error.
  virtual std::ptrdiff_t Read(std::span<char> buffer) = 0;
  // False when not every byte could be written.
  virtual bool Write(std::span<const char> bytes) = 0;
};

enum class FileOpen {
  kRead,
  kWrite,   // created, or cut to length zero
  kAppend,  // an existing file, written on at its end
};

class DosHost {
 public:
  virtual ~DosHost() = default;

  // The drives of the host, each letter once, in letter order.
  virtual std::vector<DosDrive> Drives() = 0;
  virtual VolumeId Volume(char letter) = 0;
  // Bytes free for the user on the drive, or nullopt when the host cannot tell.
  virtual std::optional<std::uint64_t> FreeBytes(char letter) = 0;
  // The host system in a few words, e.g. "Linux 6.1.0".
  virtual std::string SystemName() = 0;
  // The host's local wall time at `when`, to the second (file and archive
  // times).
  virtual LocalTime LocalTimeAt(std::chrono::system_clock::time_point when) = 0;
  // The value of the host environment's variable `name`; empty when unset.
  virtual std::string EnvironmentValue(const std::string& name) = 0;

  // Opens a plain file only: a directory, device, socket or named pipe is
  // refused (never opened, so the call cannot block or touch a device).
  virtual std::unique_ptr<HostFile> Open(const std::filesystem::path& path, FileOpen mode,
                                         std::error_code& error) = 0;

  // Runs the program at `path` with `arguments` (no shell) in a
  // pseudo-terminal drawn onto the console, in the current directory, until
  // it ends. Throws ActionFailure when it cannot start.
  virtual void RunProgram(const std::filesystem::path& path,
                          const std::vector<std::string>& arguments, Console& console) = 0;

  // What the utilities need besides (extended attributes, archives...).
  virtual DosUtilityHost& Utilities() = 0;
};

}  // namespace vk
