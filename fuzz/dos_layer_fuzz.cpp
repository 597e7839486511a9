// The DOS command layer running any lines on a scratch drive made anew for
// each input: drive C: holds long and short names, case variants of one
// name, long names sharing their alias's basis, a host file of a device's
// name, hidden files, a subdirectory, a named pipe, links (one dangling, one
// into a loop), an archive holding an entry of its own name and batch files
// (one loops for ever, one calls itself, one tries IF, FOR and CHOICE on its
// parameters) and a file of command lines for a COMMAND to read, drive D:
// is empty. The host seam is a fake: it opens plain files for reading only
// and aborts when the layer asks it for anything else, it never runs a host
// program (it notes that one was asked for), and it records every write,
// rename and removal. Keys come from the input when
// a command waits for one; when they run out, Ctrl-C, Y and EXIT end every
// wait, and polls find Ctrl-C now and then, so each input ends.
//
// What must hold after every line: the console is in bounds; no file was
// made, or asked to be written, under a DOS device name; and no file's bytes
// were lost (they stand at its path, at its start for an append, or
// whole in another file) unless the host was asked to remove or replace that
// very path, and a word typed so far (or of a batch file) names it: its
// exact name, its one match in any case, a wildcard that fits it, its alias,
// a directory above it, PKUNZIP extracting an entry of its name (but never
// over the archive it reads), or PKZIP's archive named without its ".ZIP".
//
// Input: lines separated by LF; after a NUL byte, the keys.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "console/cp437.hpp"
#include "console/screen.hpp"
#include "dos/directory_entries.hpp"
#include "dos/dos_host.hpp"
#include "dos/dos_layer.hpp"
#include "dos/wildcards.hpp"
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

// An archive holding an entry of its own name (self.zip) and one named as a
// file beside it (readme.txt), made once through the host's ZIP library;
// empty when the library cannot be had.
const std::string& Archive() {
  static const std::string bytes = [] {
    const fs::path directory = Scratch() / "archive";
    fs::create_directories(directory);
    Write(directory / "inner", "an entry named as its archive");
    Write(directory / "readme", "an entry named as a file beside it");
    vk::HostUtilities host;
    std::string error, made;
    std::error_code opened;
    auto writer = host.WriteZip(directory / "self.zip", error);
    auto target = vk::WriteHostFile(directory / "self.zip", vk::WriteMode::kReplace, opened);
    if (writer && target &&
        writer->Add("self.zip", directory / "inner", 0, 0x20, vk::ZipLevel::kNormal, error) &&
        writer->Add("readme.txt", directory / "readme", 0, 0x20, vk::ZipLevel::kNormal, error) &&
        writer->Commit(
            std::move(target), [] { return false; }, error)) {
      std::ifstream in(directory / "self.zip", std::ios::binary);
      made.assign(std::istreambuf_iterator<char>(in), {});
    }
    RemoveAll(directory);
    return made;
  }();
  return bytes;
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
  Write(c / "cmds.txt",
        "set x=1\r\necho %x%\r\ncommand\r\ndir /w\r\nexit\r\n"
        "copy /a readme.txt+Foo.txt /b nul\r\nver\r\n");
  Write(c / "Program Files" / "sub" / "deep.dat", std::string(5000, '\xfe'));
  for (const char* variant : {"Foo.txt", "foo.txt", "FOO.TXT"}) Write(c / variant, variant);
  Write(c / "LongFileName_0.txt", "long name 0");
  Write(c / "LongFileName_1.txt", "long name 1");
  Write(c / "r1.log", "log 1");
  Write(c / "r2.log", "log 2");
  Write(c / "aux.log", "a host file of a device's name");
  Write(c / "self.zip", Archive());
  mkfifo((c / "pipe.txt").c_str(), 0600);
  fs::create_symlink("nothere.txt", c / "dangling.txt", error);
  fs::create_symlink("..", c / "Program Files" / "up", error);
  fs::current_path(c, error);
}

// DOS's device names, written out here so the check does not lean on the
// layer's own list: the part of the last name before its first dot.
bool IsDeviceName(const fs::path& path) {
  std::string stem = path.filename().string();
  stem = stem.substr(0, stem.find('.'));
  for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const char* device :
       {"NUL", "CON", "PRN", "AUX", "LPT1", "LPT2", "LPT3", "COM1", "COM2", "COM3", "COM4"})
    if (stem == device) return true;
  return false;
}

// What the layer asked the host to do to files during one line.
struct HostRecord {
  std::set<fs::path> removed;   // RemoveFile
  std::set<fs::path> replaced;  // a writer committed (or tried to) over it
};

fs::path Canonical(const fs::path& path) {
  std::error_code error;
  return fs::weakly_canonical(path, error);
}

// A writer that notes its commit.
class RecordedWriter : public vk::FileWriter {
 public:
  RecordedWriter(std::unique_ptr<vk::FileWriter> writer, fs::path path, HostRecord& record)
      : writer_(std::move(writer)), path_(std::move(path)), record_(record) {}
  bool Write(std::span<const char> bytes) override { return writer_->Write(bytes); }
  bool WriteAt(std::uint64_t offset, std::span<const char> bytes) override {
    return writer_->WriteAt(offset, bytes);
  }
  void KeepTime(fs::file_time_type time) override { writer_->KeepTime(time); }
  bool Commit(std::error_code& error) override {
    record_.replaced.insert(path_);
    return writer_->Commit(error);
  }

 private:
  std::unique_ptr<vk::FileWriter> writer_;
  fs::path path_;
  HostRecord& record_;
};

// The host seam on the scratch drives: plain files only, no programs run,
// every write, rename and removal recorded.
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
    Check(!IsDeviceName(path));
    auto writer = vk::WriteHostFile(path, mode, error);
    if (!writer) return nullptr;
    return std::make_unique<RecordedWriter>(std::move(writer), Canonical(path), record);
  }
  bool Rename(const fs::path& from, const fs::path& to, std::error_code& error) override {
    Check(!IsDeviceName(to));
    return vk::RenameWithoutReplacing(from, to, error);
  }
  bool RemoveFile(const fs::path& path, std::error_code& error) override {
    record.removed.insert(Canonical(path));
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

  HostRecord record;

 private:
  // Files extracted from archives are written through here too.
  class RecordingUtilities : public vk::HostUtilities {
   public:
    explicit RecordingUtilities(HostRecord& record) : record_(record) {}
    std::unique_ptr<vk::FileWriter> WriteBeneath(const fs::path& root,
                                                 const std::vector<std::string>& parts,
                                                 const std::string& name,
                                                 std::error_code& error) override {
      fs::path path = root;
      for (const std::string& part : parts) path /= part;
      path /= name;
      Check(!IsDeviceName(path));
      auto writer = HostUtilities::WriteBeneath(root, parts, name, error);
      if (!writer) return nullptr;
      return std::make_unique<RecordedWriter>(std::move(writer), Canonical(path), record_);
    }

   private:
    HostRecord& record_;
  };
  RecordingUtilities utilities_{record};
};

// Every plain file of the scratch drives (links not followed) and its bytes.
using Snapshot = std::map<fs::path, std::string>;

Snapshot TakeSnapshot() {
  Snapshot files;
  std::error_code error;
  const fs::path root = Canonical(Scratch());
  for (auto it = fs::recursive_directory_iterator(root, error);
       it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (error) break;
    if (!it->is_regular_file(error) || it->is_symlink(error)) continue;
    std::ifstream in(it->path(), std::ios::binary);
    files[it->path()].assign(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

// The words that name things: those of the lines typed so far and of every
// batch file there was, cut at blanks and DOS's other delimiters, each
// reduced to its last part.
std::vector<std::string> NamingWords(const std::string& typed, const Snapshot& before) {
  std::string text = typed;
  for (const auto& [path, bytes] : before) {
    if (SameText(path.extension().string(), ".bat")) text += "\n" + bytes;
  }
  text += "\n";
  std::vector<std::string> words;
  std::string word;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A CR ends a line only before its LF: the layer keeps a lone one in its word.
    const bool line_end = c == '\r' && text[i + 1] == '\n';
    if (!line_end && std::string_view(" \t\n,;=+\"<>|/").find(c) == std::string_view::npos) {
      word += c;
      continue;
    }
    if (!word.empty()) words.push_back(word.substr(word.find_last_of("\\:") + 1));
    if (!word.empty() && word.find_last_of("\\:") == word.size() - 1) words.push_back("\\");
    word.clear();
  }
  return words;
}

// Whether `word` names the file at `path` (see the top of this file).
bool Names(const std::string& word, const fs::path& path, const Snapshot& before) {
  const std::string host = path.filename().string();
  const std::string shown = vk::Utf8ToCp437(host);
  if (word == shown || word == host || word == "\\" || word == "." || word == "..") return true;
  if (word.find('~') != std::string::npos) return true;  // an alias: its number is the layer's
  if (word.find_first_of("*?") != std::string::npos) {
    // A short name keeps itself as its 8.3 name unless another file of the
    // directory has it in another case first: then it has an alias, and
    // wildcards take it by its long name (as "*?*" takes "Foo.txt" beside
    // "FOO.TXT").
    const bool keeps_short = vk::dos::IsShortName(shown) &&
                             std::none_of(before.begin(), before.end(), [&](const auto& file) {
                               return file.first != path &&
                                      file.first.parent_path() == path.parent_path() &&
                                      SameText(file.first.filename().string(), host);
                             });
    return !keeps_short || vk::dos::WildcardMatch(word, shown, true);
  }
  for (fs::path above = path.parent_path(); above.has_relative_path();
       above = above.parent_path()) {
    if (SameText(vk::Utf8ToCp437(above.filename().string()), word)) return true;
  }
  if (!SameText(shown, word)) return false;
  // In any case only when no other file of the directory answers too.
  return std::none_of(before.begin(), before.end(), [&](const auto& file) {
    return file.first != path && file.first.parent_path() == path.parent_path() &&
           SameText(vk::Utf8ToCp437(file.first.filename().string()), word);
  });
}

// Whether a file of another directory bears `path`'s name in any case: a
// copy of it may replace it by its own name.
bool NamesakeOf(const fs::path& path, const Snapshot& before) {
  return std::any_of(before.begin(), before.end(), [&](const auto& file) {
    return file.first.parent_path() != path.parent_path() &&
           SameText(file.first.filename().string(), path.filename().string());
  });
}

// The property of the top of this file, for one line.
void CheckNothingLost(const std::string& line, const std::string& typed, const Snapshot& before,
                      const Snapshot& after, const HostRecord& record) {
  std::set<std::string_view> contents;
  for (const auto& [path, bytes] : after) contents.insert(bytes);
  for (const auto& [path, bytes] : after) {
    if (!before.contains(path)) Check(!IsDeviceName(path));
  }
  const std::vector<std::string> words = NamingWords(typed, before);
  std::string lower = line;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool unzipping = lower.find("pkunzip") != std::string::npos;
  // PKZIP adds ".ZIP" to an archive's name typed without an extension.
  const bool zipping = lower.find("pkzip") != std::string::npos;
  for (const auto& file : before) {
    const fs::path& path = file.first;
    const std::string& bytes = file.second;
    if (bytes.empty()) continue;
    const auto now = after.find(path);
    if (now != after.end() && now->second.starts_with(bytes)) continue;  // kept, or appended to
    if (contents.contains(bytes)) continue;                              // moved or copied whole
    // Lost: only by a removal or replacement the host was asked for.
    Check(record.removed.contains(path) || record.replaced.contains(path));
    const bool archive = SameText(path.extension().string(), ".zip");
    if (unzipping && !archive) continue;  // an entry of that name extracted over it
    Check(NamesakeOf(path, before) ||
          std::any_of(words.begin(), words.end(), [&](const std::string& word) {
            return Names(word, path, before) ||
                   (zipping && archive && word.find('.') == std::string::npos &&
                    Names(word + ".zip", path, before));
          }));
  }
}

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
  std::string typed;  // every line so far
  for (std::size_t count = 0; count < kMaxLines && !lines.empty(); ++count) {
    const std::size_t end = lines.find('\n');
    const std::string line(lines.substr(0, std::min(end, kMaxLineLength)));
    lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
    typed += line + "\n";
    const Snapshot before = TakeSnapshot();
    host.record = {};
    layer.Run(line, console);
    CheckNothingLost(line, typed, before, TakeSnapshot(), host.record);
    Check(console.CursorRow() >= 1 && console.CursorRow() <= vk::kRows);
    Check(console.CursorColumn() >= 1 && console.CursorColumn() <= console.TextWidth());
  }
  // Back where the fuzzer started: it finds its corpus by relative paths.
  std::error_code error;
  fs::current_path(StartingDirectory(), error);
  return 0;
}
