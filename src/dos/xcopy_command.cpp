// XCOPY: files and, with /S or /E, the directories below them, into a
// directory (made when it is missing) or one file.

#include <filesystem>

#include "console/cp437.hpp"
#include "dos/devices.hpp"
#include "dos/dos_host.hpp"
#include "dos/file_copy.hpp"
#include "dos/file_specs.hpp"
#include "dos/session.hpp"
#include "dos/text_format.hpp"
#include "dos/utility_commands.hpp"
#include "dos/utility_kit.hpp"

namespace vk::dos {

namespace fs = std::filesystem;

namespace {

// XCOPY's exit codes, for IF ERRORLEVEL.
constexpr int kXcopyDone = 0;
constexpr int kXcopyNoFiles = 1;
constexpr int kXcopyStopped = 2;     // Ctrl-C
constexpr int kXcopyNotStarted = 4;  // a wrong path, drive or target
constexpr int kXcopyWriteError = 5;  // a file could not be copied

constexpr std::size_t kMaxDepth = 128;

// One file to copy, or with /E one directory to make: where it lies below
// the source directory.
struct CopyItem {
  std::vector<std::string> parts;  // host names of the directories below the source
  DirEntry kept;                   // no host name: the directory `parts` itself
};

class Xcopy {
 public:
  Xcopy(Invocation& invocation, bool subdirectories, bool empties)
      : invocation_(invocation),
        drives_(invocation.session.drives),
        subdirectories_(subdirectories),
        empties_(empties),
        question_(invocation) {}

  void Run(const std::string& source_text, const std::string& destination_text);

 private:
  void Gather(const fs::path& directory, const std::vector<DirEntry>& entries,
              const std::string& pattern, const std::vector<std::string>& parts, std::size_t depth);
  bool ChooseTarget(const std::string& typed);

  Invocation& invocation_;
  const Drives& drives_;
  bool subdirectories_, empties_;
  OverwriteQuestion question_;
  std::vector<CopyItem> items_;
  DosPath source_;  // the directory the walk starts in
  fs::path target_;
  bool into_file_ = false;
  bool ambiguous_ = false;  // a name without wildcards fitted several files
  int copied_ = 0;
};

void Xcopy::Gather(const fs::path& directory, const std::vector<DirEntry>& entries,
                   const std::string& pattern, const std::vector<std::string>& parts,
                   std::size_t depth) {
  invocation_.out.CheckBreak();
  if (empties_ && !parts.empty()) items_.push_back({parts, {}});
  for (const std::size_t i : NamedEntries(entries, pattern, ambiguous_)) {
    const DirEntry& entry = entries[i];
    if (!entry.IsDirectory() && !entry.IsHiddenOrSystem()) {
      items_.push_back({parts, entry});
      LoadDetails(items_.back().kept);  // its time, kept by the copy
      items_.back().kept.from.reset();  // all it needs is known: its directory may close
    }
  }
  if (!subdirectories_) return;
  for (const DirEntry& entry : entries) {
    if (!entry.IsDirectory() || entry.IsHiddenOrSystem() || entry.link) continue;
    std::vector<std::string> deeper = parts;
    deeper.push_back(entry.host_name);
    if (depth >= kMaxDepth) {
      DosPath below = source_;
      below.parts.insert(below.parts.end(), deeper.begin(), deeper.end());
      invocation_.Say(Msg::kDirectoryTooDeep, {drives_.DosForm(below)});
      continue;
    }
    std::error_code error;
    const DirectoryRef below = Enter(entry, error);
    Gather(directory / entry.host_name,
           below != nullptr ? ReadDirectory(below) : std::vector<DirEntry>{}, pattern, deeper,
           depth + 1);
  }
}

// Where the copies go; false when nothing is to be copied.
bool Xcopy::ChooseTarget(const std::string& typed) {
  Msg failure{};
  const auto resolved = drives_.Resolve(typed, failure);
  if (!resolved) {
    invocation_.Say(PathFailure(failure, Msg::kPathNotFound));
    return false;
  }
  target_ = drives_.HostPath(resolved->path);
  std::error_code error;
  if (DeviceNamed(typed)) {  // one "file", whatever the host has of that name
    into_file_ = true;
    return true;
  }
  if (resolved->exists) {
    into_file_ = !fs::is_directory(target_, error);
    return true;
  }
  if (typed.ends_with('\\')) return true;
  // DOS asks what a new name stands for.
  std::string_view directory_part, name_part;
  Drives::SplitLast(typed, directory_part, name_part);
  Say(invocation_, UtilMsg::kFileOrDirectory, {Upper(name_part)});
  Say(invocation_, UtilMsg::kFileOrDirectoryChoice);
  into_file_ = invocation_.AskLetter("(F = file, D = directory)?", "FD") == 'F';
  return true;
}

void Xcopy::Run(const std::string& source_text, const std::string& destination_text) {
  if (DeviceNamed(source_text)) {  // XCOPY copies files only
    invocation_.Say(Msg::kFileNotFoundNamed, {source_text});
    Say(invocation_, UtilMsg::kFilesCopied, {RightAligned("0", 9)});
    return;
  }
  Msg failure{};
  const auto spec = ReadFileSpec(drives_, source_text, failure);
  if (!spec) {
    invocation_.Say(PathFailure(failure, Msg::kPathNotFound));
    return;
  }
  const fs::path source = drives_.HostPath(spec->directory);
  source_ = spec->directory;
  Gather(source, spec->entries, spec->pattern, {}, 0);
  if (items_.empty()) {
    invocation_.session.errorlevel = kXcopyNoFiles;
    invocation_.Say(ambiguous_ ? Msg::kAmbiguousName : Msg::kFileNotFoundNamed, {spec->pattern});
    Say(invocation_, UtilMsg::kFilesCopied, {RightAligned("0", 9)});
    return;
  }
  if (!ChooseTarget(destination_text)) return;
  std::error_code error;
  const fs::path target = fs::weakly_canonical(target_, error);
  const fs::path from = fs::weakly_canonical(source, error);
  const auto [end, rest] = std::mismatch(from.begin(), from.end(), target.begin(), target.end());
  if (subdirectories_ && end == from.end() && !into_file_ && target != from) {
    Say(invocation_, UtilMsg::kCyclicCopy);
    return;
  }
  Say(invocation_, UtilMsg::kReadingSource);
  // Each file is shown as the source was typed, with its place below it.
  std::string prefix = spec->names_directory ? JoinDos(source_text, "") : std::string();
  if (!spec->names_directory) {
    std::string_view directory_part, name_part;
    Drives::SplitLast(source_text, directory_part, name_part);
    prefix = std::string(directory_part);
  }
  int files = 0;
  for (const CopyItem& item : items_) {
    fs::path directory = target_;
    std::string shown = prefix;
    for (const std::string& part : item.parts) {
      directory /= part;
      shown += Utf8ToCp437(part) + "\\";
    }
    if (!into_file_) fs::create_directories(directory, error);
    if (item.kept.host_name.empty()) continue;  // a directory made for /E
    fs::path from_path = source;
    for (const std::string& part : item.parts) from_path /= part;
    from_path /= item.kept.host_name;
    ++files;
    invocation_.out.Line(shown + item.kept.name);
    if (CopyFile(invocation_, question_, {from_path, item.kept.name, std::nullopt, item.kept.plain},
                 item.kept.modified, into_file_ ? target_ : directory / item.kept.host_name))
      ++copied_;
  }
  Say(invocation_, UtilMsg::kFilesCopied, {RightAligned(std::to_string(copied_), 9)});
  invocation_.session.errorlevel = copied_ == files ? kXcopyDone : kXcopyWriteError;
}

}  // namespace

void RunXcopy(Invocation& invocation) {
  if (!invocation.OnlySwitches({"S", "E", "V", "Y", "-Y"})) return;
  const std::vector<Word>& words = invocation.args.words;
  if (words.empty() || words.size() > 2) {
    Say(invocation, UtilMsg::kInvalidParameterCount);
    return;
  }
  const bool empties = invocation.HasSwitch("E");
  Xcopy xcopy(invocation, empties || invocation.HasSwitch("S"), empties);
  invocation.session.errorlevel = kXcopyNotStarted;
  try {
    xcopy.Run(invocation.WordAt(0), invocation.WordAt(1));
  } catch (const Interrupted&) {
    invocation.session.errorlevel = kXcopyStopped;
    throw;
  }
}

}  // namespace vk::dos
