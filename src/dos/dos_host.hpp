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

// A plain file open for reading. Each read moves on from where the last one
// ended.
class HostFile {
 public:
  virtual ~HostFile() = default;
  // Up to buffer.size() bytes; 0 at the end of the file. -1 on a read error.
  virtual std::ptrdiff_t Read(std::span<char> buffer) = 0;
};

// How DosHost::Open opens a file: for reading only. Every write goes
// through WriteFile.
enum class FileOpen {
  kRead,
};

// A user's file being written. Every command that writes a file (COPY,
// XCOPY, PKUNZIP, a redirection) writes it through one of these, so that no
// failure costs the old file: the bytes go into a new temporary file made
// beside the target (unnamed where the host can, for a file not there yet),
// which takes the target's name only at Commit, with the target's
// permissions and owner, and never in place of a file that took a new
// file's name meanwhile. Destroyed without Commit (a failed write,
// Interrupted thrown through, any error), the temporary file is removed and
// the target is as it was; a signal that ends the program removes it too. An
// append writes at the end of the target itself and is cut back to the old
// length unless committed.
//
//   std::error_code error;
//   auto out = host.WriteFile(path, WriteMode::kReplace, error);
//   if (!out) ...                         // error: a directory, no permission...
//   if (!out->Write(bytes)) ...           // "Write fault": just drop `out`
//   if (!out->Commit(error)) ...          // nothing was replaced
//
// A DOS device name (NUL, CON, PRN...) is not a file: see dos/devices.hpp,
// whose writers implement this interface too.
class FileWriter {
 public:
  // What MoveFrom did.
  enum class Moved {
    kSome,         // bytes were moved; call again for more
    kEnd,          // the source had nothing more
    kUnsupported,  // not this way (or not now): Read and Write the rest
    kWriteFault,   // the target took no more (a full disk, a size limit)
  };

  virtual ~FileWriter() = default;
  // False when not every byte could be written (a full disk, a size limit).
  virtual bool Write(std::span<const char> bytes) = 0;
  // Moves up to `most` bytes of what is left of `source` in without their
  // passing through the program (the host copying in its kernel, or
  // sharing the blocks where its file system can). A writer or source
  // that has no such way says kUnsupported, and the rest goes through
  // Read and Write.
  virtual Moved MoveFrom(HostFile& source, std::size_t most) {
    (void)source;
    (void)most;
    return Moved::kUnsupported;
  }
  // Writes `bytes` again over those written `offset` bytes from the start
  // (an archiver going back to fill in a header it wrote before its data);
  // the next Write goes on at the end. False when not every byte could be
  // written, or when the writer cannot go back (a device, an append, a
  // pipe), and then the write has failed.
  virtual bool WriteAt(std::uint64_t offset, std::span<const char> bytes) {
    (void)offset;
    (void)bytes;
    return false;
  }
  // The file is to show `time` as when it was last changed (a copy keeps
  // its source's); set at Commit.
  virtual void KeepTime(std::filesystem::file_time_type time) = 0;
  // Puts the bytes in place; false with `error` when that fails, and then
  // the target is as it was.
  virtual bool Commit(std::error_code& error) = 0;
};

enum class WriteMode {
  kReplace,  // the target made anew, or replaced whole when it is there
  kAppend,   // written on at the end of the target (made when it is not there)
  // The target was just seen not to be there, so it is not looked at again:
  // made anew, it takes its name at Commit only while no file has it (a
  // file that took the name meanwhile fails the Commit and stays).
  kNew,
};

// A file of the layer's own that the user never sees: what a stage of a
// pipe wrote past the pipe's memory waits there until the next stage reads
// it back. Gone when dropped.
class ScratchFile {
 public:
  virtual ~ScratchFile() = default;
  // Adds `bytes` at its end; false when not all of them could be written.
  virtual bool Append(std::span<const char> bytes) = 0;
  // Up to buffer.size() bytes from `offset`; 0 at the end, -1 on a failure.
  virtual std::ptrdiff_t ReadAt(std::uint64_t offset, std::span<char> buffer) = 0;
};

// The ends of a host program that are not its terminal: a redirection or
// the pipe from or to another stage of the line.
struct ProgramStreams {
  HostFile* input = nullptr;     // read as its standard input; null: the terminal
  FileWriter* output = nullptr;  // takes its standard output; null: the terminal
};

class DosHost {
 public:
  virtual ~DosHost() = default;

  // The drives of the host, each letter once, in letter order.
  virtual std::vector<DosDrive> Drives() = 0;
  virtual VolumeId Volume(char letter) = 0;
  // Bytes free for the user on the file system holding `directory` (which
  // may be smaller than its drive's), or nullopt when the host cannot tell.
  virtual std::optional<std::uint64_t> FreeBytes(const std::filesystem::path& directory) = 0;
  // The host system in a few words, e.g. "Linux 6.1.0".
  virtual std::string SystemName() = 0;
  // The host's local wall time at `when`, to the second (file and archive
  // times).
  virtual LocalTime LocalTimeAt(std::chrono::system_clock::time_point when) = 0;
  // The value of the host environment's variable `name`; empty when unset.
  virtual std::string EnvironmentValue(const std::string& name) = 0;

  // Opens a plain file for reading only: a directory, device, socket or
  // named pipe is refused (never opened, so the call cannot block or touch a
  // device).
  virtual std::unique_ptr<HostFile> Open(const std::filesystem::path& path, FileOpen mode,
                                         std::error_code& error) = 0;

  // A writer of the plain file at `path` (a symbolic link there is followed
  // to the file it names); nullptr with `error` when `path` is not a plain
  // file or not there to be made, or its directory takes no new file.
  virtual std::unique_ptr<FileWriter> WriteFile(const std::filesystem::path& path, WriteMode mode,
                                                std::error_code& error) = 0;

  // A new scratch file; nullptr with `error` when the host can make none.
  virtual std::unique_ptr<ScratchFile> MakeScratchFile(std::error_code& error) = 0;

  // Renames the file or directory `from` to `to`, never replacing: fails
  // with file_exists when `to` is there (unless it is `from` itself, on a
  // file system whose names ignore case).
  virtual bool Rename(const std::filesystem::path& from, const std::filesystem::path& to,
                      std::error_code& error) = 0;
  // Removes the file `path` (a link itself, not what it names); a directory
  // is refused.
  virtual bool RemoveFile(const std::filesystem::path& path, std::error_code& error) = 0;

  // Runs the program at `path` with `arguments` (no shell) in a
  // pseudo-terminal drawn onto the console, in the current directory, until
  // it ends, and gives its exit status (0-255; 128 + the signal's number
  // for one a signal ended). The ends `streams` names are real pipes fed
  // from and drained into them while it runs. Throws ActionFailure when it
  // cannot start.
  virtual int RunProgram(const std::filesystem::path& path,
                         const std::vector<std::string>& arguments, Console& console,
                         const ProgramStreams& streams) = 0;

  // What the utilities need besides (extended attributes, archives...).
  virtual DosUtilityHost& Utilities() = 0;
};

}  // namespace vk
