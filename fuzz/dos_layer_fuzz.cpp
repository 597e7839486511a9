// The DOS command layer running any lines on a scratch drive made anew for
// each input: drive C: holds long and short names, hidden files, a
// subdirectory, a named pipe, links (one dangling, one into a loop) and
// batch files (one loops for ever, one calls itself, one tries IF, FOR and
// CHOICE on its parameters), drive D: is empty. The host seam is a fake: it opens plain files only
// and aborts when the layer asks it for anything else, and it never runs a host program (it notes
// that one was asked for). Keys come from the input when a command waits for one; when they run
// out, Ctrl-C, Y and EXIT end every wait, and polls find Ctrl-C now and then, so each input ends.
// The console must stay in bounds whatever is shown.
//
// Input: lines separated by LF; after a NUL byte, the keys.

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "console/screen.hpp"
#include "dos/dos_host.hpp"
#include "dos/dos_layer.hpp"
#include "platform/dos/file_writer.hpp"
#include "platform/dos/host_files.hpp"
#include "platform/dos/host_utilities.hpp"
#include "platform/dos/scratch_file.hpp"
#include "platform/terminal/system_clock.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxLines = 16;
constexpr std::size_t kMaxLineLength = 124;

void Check(bool holds) {
  if (!holds) std::abort();
}

// Removes `path` and what it holds, made writable again first: an input
// may have made files and directories read-only.
void RemoveAll(const fs::path& path) {
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(path, error);
       it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (!it->is_symlink(error)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
    }
  }
  fs::remove_all(path, error);
}

// The scratch directory of this run, removed when the fuzzer ends.
const fs::path& Scratch() {
  struct Directory {
    fs::path path = fs::temp_directory_path() / ("vk-dos-fuzz-" + std::to_string(getpid()));
    Directory() = default;
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;
    ~Directory() { RemoveAll(path); }
  };
  static const Directory root;
  return root.path;
}

void Write(const fs::path& path, std::string_view content) {
  std::ofstream(path, std::ios::binary) << content;
}

const fs::path& StartingDirectory() {
  static const fs::path start = fs::current_path();
  return start;
}

// The scratch drives as every input finds them.
void MakeDrives() {
  RemoveAll(Scratch());
  std::error_code error;
  const fs::path c = Scratch() / "c";
  fs::create_directories(c / "Program Files" / "sub");
  fs::create_directories(Scratch() / "d");
  Write(c / "readme.txt", "Hello\r\nwith caf\xc3\xa9 and \x1a after the end");
  Write(c / "A long file name.document", std::string(300, 'x') + "\n\tTabbed\n");
  Write(c / ".hidden", "hidden");
  Write(c / "AUTOEXEC.BAT", "@ECHO OFF\r\nPATH C:\\DOS\r\n");
  Write(c / "LOOP.BAT", "@echo off\r\n:top\r\necho %1\r\nshift\r\ngoto top\r\n");
  Write(c / "calls.bat", "@call calls %1 x\r\n");
  Write(c / "Ifs.Bat",
        "if exist %1 echo yes\nif \"%1\"==\"\" goto end\nfor %%f in (*.* %2) do echo %%f %0\n"
        ":end\nchoice /c:yn /t:y,1 %3\nif errorlevel 2 loop %*\n");
  Write(c / "Program Files" / "sub" / "deep.dat", std::string(5000, '\xfe'));
  mkfifo((c / "pipe.txt").c_str(), 0600);
  fs::create_symlink("nothere.txt", c / "dangling.txt", error);
  fs::create_symlink("..", c / "Program Files" / "up", error);
  fs::current_path(c, error);
}

// The host seam on the scratch drives: plain files only, no programs run.
class FuzzHost : public vk::DosHost {
 public:
  std::vector<vk::DosDrive> Drives() override {
    return {{'C', Scratch() / "c"}, {'D', Scratch() / "d"}};
  }
  vk::VolumeId Volume(char letter) override {
    if (letter == 'C') return {"FUZZ", 0x12345678};
    return {};
  }
  std::optional<std::uint64_t> FreeBytes(const fs::path& directory) override {
    if (!directory.native().starts_with((Scratch() / "c").native())) return std::nullopt;
    return 1234567890123ULL;
  }
  std::string SystemName() override { return "Fuzzix 1.0"; }
  vk::LocalTime LocalTimeAt(std::chrono::system_clock::time_point when) override {
    return vk::LocalTimeAt(when);
  }
  std::string EnvironmentValue(const std::string& name) override {
    (void)name;
    return {};  // no host PATH: the scratch drives are all there is
  }
  std::unique_ptr<vk::HostFile> Open(const fs::path& path, vk::FileOpen mode,
                                     std::error_code& error) override {
    Check(fs::status(path, error).type() == fs::file_type::regular);
    const int fd = vk::OpenPlainFd(path, mode, error);
    if (fd < 0) return nullptr;
    return std::make_unique<vk::FdFile>(fd);
  }
  std::unique_ptr<vk::FileWriter> WriteFile(const fs::path& path, vk::WriteMode mode,
                                            std::error_code& error) override {
    return vk::WriteHostFile(path, mode, error);
  }
  bool Rename(const fs::path& from, const fs::path& to, std::error_code& error) override {
    return vk::RenameWithoutReplacing(from, to, error);
  }
  bool RemoveFile(const fs::path& path, std::error_code& error) override {
    return vk::RemovePlainFile(path, error);
  }
  std::unique_ptr<vk::ScratchFile> MakeScratchFile(std::error_code& error) override {
    return vk::MakeHostScratchFile(error);
  }
  // Reads all of a piped input, then writes a line (to the console, or its
  // piped output).
  int RunProgram(const fs::path& path, const std::vector<std::string>& arguments,
                 vk::Console& console, const vk::ProgramStreams& streams) override {
    (void)path;
    if (streams.input != nullptr) {
      std::array<char, 4096> buffer;
      while (streams.input->Read(buffer) > 0) {
      }
    }
    constexpr std::string_view kShown = "(a program would run)";
    if (streams.output != nullptr) {
      streams.output->Write(std::span<const char>(kShown.data(), kShown.size()));
    } else {
      console.PrintLine(kShown);
    }
    return static_cast<int>(arguments.size() % 3);
  }
  vk::DosUtilityHost& Utilities() override { return utilities_; }

 private:
  vk::HostUtilities utilities_;
};

// Keys for waits: a wait takes the input's next key, then Ctrl-C, "y" and
// "exit" by turns. A poll finds none, so no command is stopped on its way,
// except that every so many polls one finds Ctrl-C: a batch file that loops
// for ever is stopped as a user would stop it.
class FuzzKeys : public vk::KeySource {
 public:
  explicit FuzzKeys(std::string_view keys) : keys_(keys) {}
  std::string ReadKey(vk::Duration timeout) override {
    if (timeout >= vk::Duration::zero()) {
      if (++polls_ % kPollsBeforeBreak != 0) return {};
      Check(++breaks_ < kMaxWaits);
      return "\x03";
    }
    Check(++waits_ < kMaxWaits);
    if (!keys_.empty()) {
      const bool extended = keys_.front() == '\0' && keys_.size() >= 2;
      const std::size_t length = extended ? 2 : 1;
      std::string key(keys_.substr(0, length));
      keys_.remove_prefix(length);
      return key;
    }
    static constexpr std::string_view kEnding =
        "\x03"
        "y\rexit\r";
    const char key = kEnding[ending_++ % kEnding.size()];
    return std::string(1, key);
  }

 private:
  static constexpr int kMaxWaits = 100000;
  static constexpr int kPollsBeforeBreak = 5000;
  int polls_ = 0;
  int breaks_ = 0;
  std::string_view keys_;
  std::size_t ending_ = 0;
  int waits_ = 0;
};

class StillClock : public vk::HostClock {
 public:
  vk::LocalTime Now() override { return {1996, 3, 7, 10, 0, 0, 0}; }
  vk::Duration Monotonic() override { return now_ += std::chrono::milliseconds(1); }
  void SleepFor(vk::Duration duration) override { now_ += duration; }

 private:
  vk::Duration now_{0};
};

class NoDisplay : public vk::Display {
 public:
  void Present(const vk::Screen&) override {}
  void Bell() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = bytes.find('\0');
  std::string_view lines = bytes.substr(0, nul);
  const std::string_view keys = nul == std::string_view::npos ? "" : bytes.substr(nul + 1);

  StartingDirectory();
  MakeDrives();
  FuzzHost host;
  FuzzKeys key_source(keys);
  StillClock clock;
  NoDisplay display;
  vk::Console console(key_source, display, clock);
  vk::DosCommandLayer layer(host);
  for (std::size_t count = 0; count < kMaxLines && !lines.empty(); ++count) {
    const std::size_t end = lines.find('\n');
    const std::string line(lines.substr(0, std::min(end, kMaxLineLength)));
    lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
    layer.Run(line, console);
    Check(console.CursorRow() >= 1 && console.CursorRow() <= vk::kRows);
    Check(console.CursorColumn() >= 1 && console.CursorColumn() <= console.TextWidth());
  }
  // Back where the fuzzer started: it finds its corpus by relative paths.
  std::error_code error;
  fs::current_path(StartingDirectory(), error);
  return 0;
}
