#pragma once

// The DOS layer on a fake host: drives C: and D: are temporary directories
// the fixture makes (and removes), files the host opens are noted with what
// they were, and host programs are only noted. The console runs on fakes, so
// whole screens can be compared.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "actions/action_harness.hpp"
#include "console/console.hpp"
#include "dos/dos_host.hpp"
#include "dos/dos_layer.hpp"
#include "platform/dos/host_renamer.hpp"
#include "platform/dos/scratch_file.hpp"
#include "platform/terminal/system_clock.hpp"
#include "support/fakes.hpp"
#include "utility_fakes.hpp"

namespace vk::test {

namespace fs = std::filesystem;

struct OpenedFile {
  fs::path path;
  fs::file_type type;  // what the path was when it was asked for
  FileOpen mode;
};

class FakeDosHost : public DosHost {
 public:
  std::vector<DosDrive> drives;
  std::map<char, VolumeId> volumes;
  std::map<fs::path, std::uint64_t> free_bytes;  // by the root of a file system
  std::vector<OpenedFile> opened;                // for reading
  struct Written {
    fs::path path;
    WriteMode mode;
  };
  std::vector<Written> written;  // writers asked for
  // Set: the disk takes only this many bytes more, then writes fail.
  std::optional<std::uint64_t> room;
  struct ProgramRun {
    fs::path path;
    std::vector<std::string> arguments;
    fs::path directory;
    std::optional<std::string> input;  // all it read, when its input was not the terminal
  };
  std::vector<ProgramRun> programs;
  std::map<std::string, std::string> environment;  // the host's variables
  FakeUtilities utilities;

  std::vector<DosDrive> Drives() override { return drives; }
  VolumeId Volume(char letter) override { return volumes[letter]; }
  // The figure of the deepest directory listed here that holds `directory`,
  // as if each were the root of a file system of its own.
  std::optional<std::uint64_t> FreeBytes(const fs::path& directory) override {
    std::optional<std::uint64_t> free;
    std::size_t deepest = 0;
    for (const auto& [root, bytes] : free_bytes) {
      const auto [end, rest] =
          std::mismatch(root.begin(), root.end(), directory.begin(), directory.end());
      const auto depth = static_cast<std::size_t>(std::distance(root.begin(), root.end()));
      if (end == root.end() && depth >= deepest) {
        free = bytes;
        deepest = depth;
      }
    }
    return free;
  }
  std::string SystemName() override { return "Testix 1.0"; }
  // The host's own zone, as the fixture's file times are given in it.
  LocalTime LocalTimeAt(std::chrono::system_clock::time_point when) override {
    return vk::LocalTimeAt(when);
  }
  std::string EnvironmentValue(const std::string& name) override {
    const auto found = environment.find(name);
    return found != environment.end() ? found->second : std::string();
  }
  std::unique_ptr<HostFile> Open(const fs::path& path, FileOpen mode,
                                 std::error_code& error) override;
  std::unique_ptr<FileWriter> WriteFile(const fs::path& path, WriteMode mode,
                                        std::error_code& error) override;
  bool Rename(const fs::path& from, const fs::path& to, std::error_code& error) override;
  // Set: a rename into another directory fails as one onto another device.
  bool renames_across_devices = false;
  bool RemoveFile(const fs::path& path, std::error_code& error) override;
  std::unique_ptr<ScratchFile> MakeScratchFile(std::error_code& error) override;
  int scratch_files = 0;  // made so far
  // Set: the bytes the scratch files take in all (a full disk past them).
  std::optional<std::uint64_t> scratch_room;
  // Every program reads all its input when that is not the terminal, then
  // writes `program_output` (to the console, or its output).
  int exit_status = 0;  // what each program ends with
  std::string program_output = "(program ran)\r\n";
  int RunProgram(const fs::path& path, const std::vector<std::string>& arguments, Console& console,
                 const ProgramStreams& streams) override;
  DosUtilityHost& Utilities() override { return utilities; }
};

// Drives C: (label VELKARION, serial 1A2B-3C4D, 1,234,567,890 bytes free)
// and D: (no label, no serial, free space unknown) under a new temporary
// directory; the process works in C:\ when the layer starts, unless a test
// moves it first with StartIn.
class DosFixture : public ::testing::Test {
 protected:
  DosFixture();
  ~DosFixture() override;

  // The layer, made on first use from the process's directory then.
  DosCommandLayer& Layer();
  // The layer starts in `host_directory`.
  void StartIn(const fs::path& host_directory);
  void Run(const std::string& line) { Layer().Run(line, GetConsole()); }
  // Runs menu item `code` (from whichever action table holds it) through
  // `interpreter`, its renames on the host; false when no table has it.
  bool RunItem(int code, CommandInterpreter& interpreter) {
    return test::RunItem(code, GetConsole(), interpreter, renamer_);
  }

  Console& GetConsole() { return console_; }
  // Keys for the layer. A key meant for a wait is best typed After() a
  // moment, so that the checks for Ctrl-C on the way do not see it first.
  ScriptedKeys& keys() { return keys_; }
  const Screen& screen() { return console_.GetScreen(); }
  // The screens as they stood when each key was taken.
  const std::vector<Screen>& SeenAtKeys() const { return observed_.seen; }
  // Rows of a screen, trailing blanks dropped.
  static std::vector<std::string> RowsOf(const Screen& screen, int last = kRows);

  // Runs one line on a cleared screen and gives the rows it wrote.
  std::vector<std::string> Shown(const std::string& line) {
    GetConsole().ClearScreen();
    Run(line);
    return Written();
  }
  // Rows 1 to `last` of the screen, trailing blanks dropped.
  std::vector<std::string> Rows(int last = kRows);
  // The rows from 1 to the last one that is not blank.
  std::vector<std::string> Written();

  fs::path c() const { return root_ / "c"; }
  fs::path d() const { return root_ / "d"; }
  // Writes `content` to a file (directories made as needed), last changed at
  // the given local time.
  void File(const fs::path& path, const std::string& content, int year = 1996, int month = 3,
            int day = 7, int hour = 10, int minute = 0);
  void Directory(const fs::path& path, int year = 1996, int month = 3, int day = 7, int hour = 10,
                 int minute = 0);
  static void SetTime(const fs::path& path, int year, int month, int day, int hour, int minute);
  static std::string Read(const fs::path& path);

  FakeDosHost host_;
  FakeClock clock_;
  ScriptedKeys keys_{clock_};
  ObservedKeys observed_{keys_};
  RecordingDisplay display_;
  Console console_{observed_, display_, clock_};
  HostRenamer renamer_;

 private:
  fs::path root_;
  fs::path saved_directory_;
  std::unique_ptr<DosCommandLayer> layer_;
};

}  // namespace vk::test
