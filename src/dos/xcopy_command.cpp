// XCOPY: files and, with /S or /E, the directories below them, into a
// directory (made when it is missing) or one file.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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

// What the walk meets, in the order XCOPY copies it: with /E each directory
// below the source (`file` nullptr) before its files, then the directories
// below it. `parts` are the host names of the directories from the source
// down. Hidden and system files are handed on too: whether one is passed by
// is learnt when it is opened to be copied. False stops the walk.
using Visit = std::function<bool(const std::vector<std::string>& parts, DirEntry* file)>;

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
  // Walks the directory `parts` below the source, which holds `entries`,
  // and the directories below it, handing `visit` what is to be copied:
  // one directory's entries held at a time on each level, never the whole
  // tree's. `quiet` leaves the depth limit unsaid. False once `visit`
  // stopped it.
  bool Walk(std::vector<DirEntry>& entries, const std::string& pattern,
            std::vector<std::string>& parts, std::size_t depth, bool quiet, const Visit& visit);
  bool ChooseTarget(const std::string& typed);
  // Copies one file (or makes one directory for /E), shown as the source
  // was typed (`prefix`) with its place below it.
  void Copy(const std::vector<std::string>& parts, DirEntry* file, const std::string& prefix);
  // The target's directory `parts` below it, made where it is missing, each
  // directory on the way entered through the one above it (so a tree of any
  // depth is made); nullptr when it cannot be.
  DirectoryRef TargetDirectory(const std::vector<std::string>& parts);
  // A directory of the walk: where its files come from and go to, and how
  // they are shown.
  struct Place {
    std::vector<std::string> parts;
    fs::path source, target;
    std::string shown;
  };
  // The place of `parts` below the source (kept for the files that follow).
  const Place& PlaceOf(const std::vector<std::string>& parts, const std::string& prefix);

  Invocation& invocation_;
  const Drives& drives_;
  bool subdirectories_, empties_;
  OverwriteQuestion question_;
  DosPath source_;  // the directory the walk starts in
  fs::path source_path_;
  fs::path target_;
  bool into_file_ = false;
  bool ambiguous_ = false;  // a name without wildcards fitted several files
  // The target's directories from the target itself down to the one made
  // last, held open, and their names below the target.
  std::vector<DirectoryRef> made_;
  std::vector<std::string> made_parts_;
  std::optional<Place> place_;  // of the last file copied
  int files_ = 0, copied_ = 0;
};

bool Xcopy::Walk(std::vector<DirEntry>& entries, const std::string& pattern,
                 std::vector<std::string>& parts, std::size_t depth, bool quiet,
                 const Visit& visit) {
  invocation_.out.CheckBreak();
  if (empties_ && !parts.empty() && !visit(parts, nullptr)) return false;
  for (const std::size_t i : NamedEntries(entries, pattern, ambiguous_)) {
    DirEntry& entry = entries[i];
    if (!entry.IsDirectory() && !visit(parts, &entry)) return false;
  }
  if (!subdirectories_) return true;
  for (const DirEntry& entry : entries) {
    if (!entry.IsDirectory() || entry.IsHiddenOrSystem() || entry.link) continue;
    parts.push_back(entry.host_name);
    bool go_on = true;
    if (depth < kMaxDepth) {
      std::error_code error;
      const DirectoryRef below = Enter(entry, error);
      // Every name copied is a long one, so *.* needs no aliases.
      std::vector<DirEntry> inside =
          below != nullptr
              ? ReadDirectory(below, pattern == "*.*" ? Aliases::kNone : Aliases::kGiven)
              : std::vector<DirEntry>{};
      go_on = Walk(inside, pattern, parts, depth + 1, quiet, visit);
    } else if (!quiet) {
      DosPath shown = source_;
      shown.parts.insert(shown.parts.end(), parts.begin(), parts.end());
      invocation_.Say(Msg::kDirectoryTooDeep, {drives_.DosForm(shown)});
    }
    parts.pop_back();
    if (!go_on) return false;
  }
  return true;
}

DirectoryRef Xcopy::TargetDirectory(const std::vector<std::string>& parts) {
  std::error_code error;
  if (made_.empty()) {
    fs::create_directories(target_, error);
    made_.push_back(drives_.OpenDirectory(target_, error));
  }
  std::size_t kept = 0;
  while (kept < made_parts_.size() && kept < parts.size() && made_parts_[kept] == parts[kept])
    ++kept;
  made_parts_.resize(kept);
  made_.resize(kept + 1);
  for (std::size_t i = kept; i < parts.size(); ++i) {
    made_.push_back(MakeBelow(made_.back(), parts[i], error));
    made_parts_.push_back(parts[i]);
  }
  return made_.back();
}

void Xcopy::Copy(const std::vector<std::string>& parts, DirEntry* file, const std::string& prefix) {
  // A file is opened before anything is made or said for it: the open file
  // tells whether it is passed by (hidden or system), and the time its copy
  // keeps.
  std::unique_ptr<HostFile> input;
  if (file != nullptr) {
    std::error_code error;
    input = OpenEntry(*file, error);
    if (file->IsHiddenOrSystem()) return;
    LoadDetails(*file);  // where it could not be opened
  }
  const DirectoryRef into = into_file_ ? nullptr : TargetDirectory(parts);
  if (file == nullptr) return;  // a directory made for /E
  const Place& place = PlaceOf(parts, prefix);
  ++files_;
  invocation_.out.Line(place.shown + file->name);
  if (CopyFile(invocation_, question_,
               {place.source / file->host_name, file->name, std::nullopt, file->from},
               file->modified, into_file_ ? target_ : place.target / file->host_name, into,
               std::move(input)))
    ++copied_;
}

const Xcopy::Place& Xcopy::PlaceOf(const std::vector<std::string>& parts,
                                   const std::string& prefix) {
  if (place_ && place_->parts == parts) return *place_;
  place_.emplace(Place{parts, source_path_, target_, prefix});
  for (const std::string& part : parts) {
    place_->source /= part;
    place_->target /= part;
    place_->shown += Utf8ToCp437(part) + "\\";
  }
  return *place_;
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
  source_path_ = source;
  std::vector<DirEntry> entries = spec->entries;
  std::vector<std::string> parts;
  // Is anything to be copied at all? The walk stops at the first thing.
  bool any = false;
  Walk(entries, spec->pattern, parts, 0, true, [&any](const auto&, DirEntry* file) {
    any = file == nullptr || !file->IsHiddenOrSystem();
    return !any;
  });
  if (!any) {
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
  // The copies are made as the walk goes: what it holds is bounded by the
  // tree's depth and the size of its directories, not by its files.
  Walk(entries, spec->pattern, parts, 0, false, [&](const auto& below, DirEntry* file) {
    Copy(below, file, prefix);
    return true;
  });
  Say(invocation_, UtilMsg::kFilesCopied, {RightAligned(std::to_string(copied_), 9)});
  invocation_.session.errorlevel = copied_ == files_ ? kXcopyDone : kXcopyWriteError;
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
