// COPY, DEL/ERASE and REN/RENAME.

#include <algorithm>
#include <array>
#include <deque>
#include <filesystem>
#include <unordered_map>

#include "console/console.hpp"
#include "console/cp437.hpp"
#include "dos/commands.hpp"
#include "dos/devices.hpp"
#include "dos/dos_host.hpp"
#include "dos/file_copy.hpp"
#include "dos/file_specs.hpp"
#include "dos/invocation.hpp"
#include "dos/session.hpp"
#include "dos/text.hpp"
#include "dos/text_format.hpp"
#include "dos/wildcards.hpp"

namespace vk::dos {

namespace fs = std::filesystem;

namespace {

// DEL's question for "*.*" and every pattern that takes all names as it
// does: a line answered Y or N, asked again otherwise.
bool ConfirmAll(Invocation& invocation) {
  invocation.Say(Msg::kAllFilesDeleted);
  while (true) {
    const std::string answer(TrimBlanks(invocation.out.ReadLine(Message(Msg::kAreYouSure))));
    if (answer.size() == 1 && (answer[0] == 'Y' || answer[0] == 'y')) return true;
    if (answer.size() == 1 && (answer[0] == 'N' || answer[0] == 'n')) return false;
  }
}

bool IsAllFiles(std::string_view pattern) {
  return pattern == "*" || TakesEveryShortName(pattern);
}

// A name COPY was given, with what /A or /B says of it.
struct CopyArgument {
  std::string name;
  bool text = false;  // read up to its first Ctrl-Z; as the target, ended with one
};

// Whether /A or /B makes a name of the word `index` text: the last of them
// typed before that word, or right after it when the name ends the word
// ("a+b /a" makes b text, not a), counts; neither makes it binary.
bool TypedAsText(const std::vector<Switch>& switches, std::size_t index, bool ends_word) {
  bool text = false;
  for (const Switch& item : switches) {
    // In the order typed: the first one past the name ends the look.
    if (item.words_before > index + 1 || (item.words_before == index + 1 && !ends_word)) break;
    if (item.name == "A") text = true;
    if (item.name == "B") text = false;
  }
  return text;
}

// Puts `name` among the sources (the first one, or one joined on with '+')
// or as the destination; false when the words do not make one.
bool PlaceCopyName(CopyArgument name, bool joined, std::vector<CopyArgument>& sources,
                   std::optional<CopyArgument>& destination) {
  if (sources.empty() || joined) {
    if (destination) return false;
    sources.push_back(std::move(name));
  } else if (!destination) {
    destination = std::move(name);
  } else {
    return false;
  }
  return true;
}

// The source expressions of COPY ("a+b" or "a + b" join sources) and its
// destination, or false when the words do not make one.
bool SplitCopyWords(const Arguments& args, std::vector<CopyArgument>& sources,
                    std::optional<CopyArgument>& destination) {
  bool joined = false;
  for (std::size_t index = 0; index < args.words.size(); ++index) {
    const std::string_view whole = args.words[index].text;
    std::size_t start = 0;
    bool first_piece = true;
    while (true) {
      const std::size_t plus = whole.find('+', start);
      const std::string_view piece =
          whole.substr(start, plus == std::string_view::npos ? plus : plus - start);
      if (!first_piece) joined = true;
      first_piece = false;
      if (!piece.empty()) {
        const bool ends_word = whole.find_first_not_of('+', start + piece.size()) == whole.npos;
        if (!PlaceCopyName({std::string(piece), TypedAsText(args.switches, index, ends_word)},
                           joined, sources, destination))
          return false;
        joined = false;
      }
      if (plus == std::string_view::npos) break;
      start = plus + 1;
    }
  }
  return true;
}

// What one source expression names: a device, or entries of a directory
// read for it.
struct SourceSet {
  std::optional<Device> device;
  FileSpec spec;
  fs::path host_directory;  // spec.directory on the host
  bool text = false;        // /A: each file read up to its first Ctrl-Z
};

struct CopySource {
  const SourceSet* set = nullptr;
  DirEntry* entry = nullptr;  // in set->spec.entries; nullptr for the device
};

class Copier {
 public:
  Copier(Invocation& invocation, bool text_target)
      : invocation_(invocation),
        drives_(invocation.session.drives),
        question_(invocation),
        text_target_(text_target) {}

  // An empty destination is the current directory.
  void Run(const std::vector<CopyArgument>& source_texts, const std::string& destination);

 private:
  struct Destination {
    DosPath directory;
    std::string pattern = "*.*";
    bool into_directory = true;
  };

  // The directory copies go into one by one: its handle, which their
  // writers share, and its names, read once when a name made from the
  // pattern is first looked for among them, with the files made since.
  struct TargetDirectory {
    fs::path host;
    DirectoryRef handle;
    std::optional<NameIndex> names;
  };

  bool Gather(const std::vector<CopyArgument>& source_texts, bool& wildcards);
  std::optional<Destination> ChooseDestination(const std::string& destination) const;
  void Concatenate(const fs::path& target);
  void CopyEach(const Destination& to, bool wildcards);
  // A listed file opened for its copy into `input`; false when the open
  // file shows it hidden or system, which a wildcard passes by.
  static bool OpenListed(const CopySource& source, std::unique_ptr<HostFile>& input);
  // The name a copy of the file `shown` takes; nullopt when it is not one
  // the target may have.
  static std::optional<std::string> CopyName(const Destination& to, const std::string& shown);
  // The file `name` stands for in the target: the one of that name there in
  // any case, else a new one.
  std::string HostNameIn(TargetDirectory& target, const std::string& name) const;
  static const std::string& NameOf(const CopySource& source) {
    return source.entry != nullptr ? source.entry->name : source.set->device->name;
  }
  static fs::path HostOf(const CopySource& source) {
    return source.set->host_directory / source.entry->host_name;
  }
  CopyFrom FromOf(const CopySource& source) const {
    const bool text = source.set->text;
    if (source.entry == nullptr) return {{}, NameOf(source), source.set->device, nullptr, text};
    return {HostOf(source), NameOf(source), std::nullopt, source.entry->from, text};
  }
  // Whether `source` is the file `target`.
  static bool Is(const CopySource& source, const fs::path& target) {
    std::error_code error;
    return source.entry != nullptr && fs::equivalent(HostOf(source), target, error);
  }

  Invocation& invocation_;
  const Drives& drives_;
  OverwriteQuestion question_;
  bool text_target_;            // /A on the destination: it ends with a Ctrl-Z
  std::deque<SourceSet> sets_;  // in place: the sources point into them
  std::vector<CopySource> sources_;
  int copied_ = 0;
};

// Every source, hidden and system files among them as long as one file a
// wildcard names is neither: whether each of those is to be copied is
// learnt when it is opened for its copy.
bool Copier::Gather(const std::vector<CopyArgument>& source_texts, bool& wildcards) {
  for (const auto& [text, as_text] : source_texts) {
    if (const auto device = DeviceNamed(text)) {
      sets_.push_back({device, {}, {}, as_text});
      sources_.push_back({&sets_.back(), nullptr});
      continue;
    }
    Msg failure{};
    auto spec = ReadFileSpec(drives_, text, failure);
    const std::vector<DirEntry*> found =
        spec ? MatchingFiles(*spec, false, true) : std::vector<DirEntry*>{};
    if (std::none_of(found.begin(), found.end(),
                     [](const DirEntry* entry) { return !entry->IsHiddenOrSystem(); })) {
      if (spec && spec->ambiguous) failure = Msg::kAmbiguousName;
      invocation_.Say(PathFailure(failure, Msg::kFileNotFoundNamed), {text});
      return false;
    }
    wildcards = wildcards || spec->names_directory || HasWildcards(spec->pattern);
    const fs::path host_directory = drives_.HostPath(spec->directory);
    sets_.push_back({std::nullopt, std::move(*spec), host_directory, as_text});
    for (DirEntry* entry : found) sources_.push_back({&sets_.back(), entry});
  }
  return true;
}

// Several sources into one file, as COPY joins them; when the target is the
// first source, the others are added to its end. Nothing changes unless
// every source was read whole.
void Copier::Concatenate(const fs::path& target) {
  const bool onto_first = Is(sources_.front(), target);
  if (!onto_first && !question_.MayWrite(target)) return;
  const auto output =
      OpenTarget(invocation_, target, onto_first ? WriteMode::kAppend : WriteMode::kReplace);
  if (!output) return;
  for (std::size_t i = onto_first ? 1 : 0; i < sources_.size(); ++i) {
    if (Is(sources_[i], target)) {
      invocation_.Say(Msg::kContentLost);  // DOS cut it to nothing before reading it
      continue;
    }
    const auto input = OpenSource(invocation_, FromOf(sources_[i]));
    if (!input || !CopyBytes(invocation_, *input, *output, FromOf(sources_[i]), target)) return;
  }
  if (text_target_ && !EndText(invocation_, *output, FromOf(sources_.back()))) return;
  if (CommitTarget(invocation_, *output, target)) ++copied_;
}

// Where the copies go: a directory (each file keeps its name, or takes the
// name a wildcard target gives it) or one file; nullopt after the message
// when the destination's directory is not there.
std::optional<Copier::Destination> Copier::ChooseDestination(const std::string& destination) const {
  Destination chosen{drives_.CurrentDirectory(drives_.Current())};
  if (destination.empty()) return chosen;
  Msg failure{};
  const auto whole = drives_.Resolve(destination, failure);
  std::error_code error;
  if (whole && whole->exists && !DeviceNamed(destination) &&
      fs::is_directory(drives_.HostPath(whole->path), error)) {
    chosen.directory = whole->path;
    return chosen;
  }
  std::string_view directory_part, name_part;
  Drives::SplitLast(destination, directory_part, name_part);
  const auto parent = whole ? drives_.Resolve(directory_part, failure) : std::nullopt;
  if (!parent || !parent->exists || !fs::is_directory(drives_.HostPath(parent->path), error)) {
    invocation_.Say(PathFailure(failure, Msg::kPathNotFound));
    return std::nullopt;
  }
  chosen.directory = parent->path;
  chosen.pattern = std::string(name_part);
  chosen.into_directory = HasWildcards(chosen.pattern);
  return chosen;
}

bool Copier::OpenListed(const CopySource& source, std::unique_ptr<HostFile>& input) {
  if (source.entry == nullptr) return true;
  std::error_code error;
  input = OpenEntry(*source.entry, error);
  if (source.entry->IsHiddenOrSystem()) return false;
  LoadDetails(*source.entry);  // where it could not be opened
  return true;
}

std::optional<std::string> Copier::CopyName(const Destination& to, const std::string& shown) {
  // A copy that keeps its name keeps the host's spelling, whatever
  // characters it holds; a name typed must be one DOS takes.
  std::string name = to.into_directory ? ApplyPattern(to.pattern, shown) : to.pattern;
  const bool valid = to.into_directory ? IsValidPattern(to.pattern) && IsHostName(name)
                                       : IsValidNewName(name) || DeviceNamed(name);
  if (!valid) return std::nullopt;
  return name;
}

std::string Copier::HostNameIn(TargetDirectory& target, const std::string& name) const {
  if (!target.names) {
    std::error_code error;
    target.names.emplace(drives_.ReadEntries(target.host, error));
  }
  return target.names->Find(name).value_or(Cp437ToHostText(name));
}

// Each source into a file of its own. A file is opened before anything is
// said of it: the open file tells whether a wildcard passes it by (hidden
// or system), and the time its copy keeps.
void Copier::CopyEach(const Destination& to, bool wildcards) {
  const bool keeps_names = to.into_directory && (to.pattern == "*.*" || to.pattern == "*");
  TargetDirectory target{drives_.HostPath(to.directory), nullptr, std::nullopt};
  std::error_code opened;
  target.handle = drives_.OpenDirectory(target.host, opened);
  for (const CopySource& source : sources_) {
    std::unique_ptr<HostFile> input;
    if (!OpenListed(source, input)) continue;
    const std::string& shown = NameOf(source);
    if (wildcards) invocation_.out.Line(shown);
    const std::optional<std::string> name = CopyName(to, shown);
    if (!name) {
      invocation_.Say(Msg::kAccessDenied);
      continue;
    }
    const std::string host_name = keeps_names && source.entry != nullptr
                                      ? source.entry->host_name
                                      : HostNameIn(target, *name);
    const auto time =
        source.entry != nullptr ? std::optional(source.entry->modified) : std::nullopt;
    if (CopyFile(invocation_, question_, FromOf(source), time, target.host / host_name,
                 target.handle, std::move(input), text_target_)) {
      ++copied_;
      if (target.names) target.names->Add(host_name);
    }
  }
}

void Copier::Run(const std::vector<CopyArgument>& source_texts, const std::string& destination) {
  bool wildcards = false;
  const auto to = Gather(source_texts, wildcards) ? ChooseDestination(destination) : std::nullopt;
  if (!to) {
    invocation_.Say(Msg::kFilesCopied, {RightAligned("0", 9)});
    return;
  }
  // Joined sources go into one file, and so do wildcard sources unless the
  // target is a device, which takes each (COPY *.* NUL reads every file).
  // Into one file, what is copied is counted first: hidden and system files
  // are passed by now.
  if (!to->into_directory) {
    std::erase_if(sources_, [](const CopySource& source) {
      return source.entry != nullptr && source.entry->IsHiddenOrSystem();
    });
  }
  const bool joined = source_texts.size() > 1 || (sources_.size() > 1 && !DeviceNamed(to->pattern));
  if (!to->into_directory && joined) {
    const fs::path host_directory = drives_.HostPath(to->directory);
    std::error_code error;
    const std::vector<DirEntry> there = drives_.ReadEntries(host_directory, error);
    const DirEntry* existing = FindEntry(there, to->pattern);
    for (const CopySource& source : sources_) invocation_.out.Line(NameOf(source));
    Concatenate(host_directory / (existing ? existing->host_name : Cp437ToHostText(to->pattern)));
  } else {
    CopyEach(*to, wildcards);
  }
  invocation_.Say(Msg::kFilesCopied, {RightAligned(std::to_string(copied_), 9)});
}

}  // namespace

void RunCopy(Invocation& invocation) {
  if (!invocation.OnlySwitches({"A", "B", "V", "Y", "-Y"})) return;
  std::vector<CopyArgument> sources;
  std::optional<CopyArgument> destination;
  if (!SplitCopyWords(invocation.args, sources, destination)) {
    invocation.Say(Msg::kTooManyParameters);
    return;
  }
  if (sources.empty()) {
    invocation.Say(Msg::kRequiredParameterMissing);
    return;
  }
  // Without a destination the copy goes into the current directory, or
  // joined sources into the first one's name; the /A or /B typed last says
  // how it is written.
  if (!destination) {
    destination =
        CopyArgument{"", TypedAsText(invocation.args.switches, invocation.args.words.size(), true)};
    if (sources.size() > 1) {
      std::string_view directory_part, name_part;
      Drives::SplitLast(sources.front().name, directory_part, name_part);
      destination->name = std::string(name_part);
    }
  }
  Copier(invocation, destination->text).Run(sources, destination->name);
}

void RunDel(Invocation& invocation) {
  if (!invocation.OnlySwitches({"P"}) || !invocation.WordCount(1, 1)) return;
  const Drives& drives = invocation.session.drives;
  const std::string& typed = invocation.args.words.front().text;
  if (DeviceNamed(typed)) {
    invocation.Say(Msg::kAccessDenied);
    return;
  }
  Msg failure{};
  auto spec = ReadFileSpec(drives, typed, failure);
  const std::vector<DirEntry*> found =
      spec ? MatchingFiles(*spec, false, false) : std::vector<DirEntry*>{};
  if (found.empty()) {
    if (spec && spec->ambiguous) failure = Msg::kAmbiguousName;
    invocation.Say(PathFailure(failure, Msg::kFileNotFound));
    return;
  }
  const bool each = invocation.HasSwitch("P");
  if (!each && IsAllFiles(spec->pattern) && !ConfirmAll(invocation)) return;
  const fs::path directory = drives.HostPath(spec->directory);
  for (DirEntry* entry : found) {
    invocation.out.CheckBreak();
    LoadDetails(*entry);
    if (each && invocation.AskLetter(Message(Msg::kDeleteQuery, {entry->name}), "YN") != 'Y')
      continue;
    std::error_code error;
    if ((entry->Attributes() & attr::kReadOnly) != 0 ||
        !invocation.host.RemoveFile(directory / entry->host_name, error)) {
      invocation.Say(Msg::kAccessDenied);
    }
  }
}

namespace {

// The names of a directory in use, in upper case, each with the number of
// entries that answer to it (by name or alias), kept up to date as REN
// gives new ones: no rename may take a name another file has, or one this
// command gave already.
class TakenNames {
 public:
  explicit TakenNames(const std::vector<DirEntry>& entries) {
    for (const DirEntry& entry : entries) Count(entry.name, entry.alias, 1);
  }
  // Whether a file other than `entry` answers to `name`.
  bool TakenFrom(const DirEntry& entry, std::string_view name) const {
    const std::string upper = Upper(name);
    const auto found = count_.find(upper);
    const int own = upper == Upper(entry.name) || upper == Upper(entry.alias) ? 1 : 0;
    return found != count_.end() && found->second > own;
  }
  void Renamed(const DirEntry& entry, std::string_view name) {
    Count(entry.name, entry.alias, -1);
    Count(name, name, 1);
  }

 private:
  void Count(std::string_view name, std::string_view alias, int by) {
    const std::string upper = Upper(name), alias_upper = Upper(alias);
    count_[upper] += by;
    if (alias_upper != upper) count_[alias_upper] += by;
  }

  std::unordered_map<std::string, int> count_;
};

}  // namespace

void RunRen(Invocation& invocation) {
  if (!invocation.OnlySwitches({}) || !invocation.WordCount(2, 2)) return;
  const std::vector<Word>& words = invocation.args.words;
  const std::string& target = words[1].text;
  if (target.find_first_of("\\:") != std::string::npos) {
    invocation.Say(Msg::kInvalidParameter);
    return;
  }
  if (DeviceNamed(words[0].text)) {
    invocation.Say(Msg::kAccessDenied);
    return;
  }
  const Drives& drives = invocation.session.drives;
  Msg failure{};
  auto spec = ReadFileSpec(drives, words[0].text, failure);
  if (spec && spec->names_directory) {
    // REN renames the directory itself, not what it holds.
    std::string_view directory_part, name_part;
    Drives::SplitLast(words[0].text, directory_part, name_part);
    spec = ReadFileSpec(drives, std::string(directory_part), failure);
    if (spec) spec->pattern = std::string(name_part);
  }
  const std::vector<DirEntry*> found =
      spec ? MatchingFiles(*spec, true, false) : std::vector<DirEntry*>{};
  if (found.empty()) {
    if (spec && spec->ambiguous) failure = Msg::kAmbiguousName;
    invocation.Say(PathFailure(failure, Msg::kDuplicateFileName));
    return;
  }
  const fs::path directory = drives.HostPath(spec->directory);
  TakenNames taken(spec->entries);
  for (const DirEntry* entry : found) {
    const std::string name = HasWildcards(target) ? ApplyPattern(target, entry->name) : target;
    if (DeviceNamed(name)) {
      invocation.Say(Msg::kAccessDenied);
      continue;
    }
    std::error_code error;
    if (!IsValidNewName(name) || taken.TakenFrom(*entry, name) ||
        !invocation.host.Rename(directory / entry->host_name, directory / Cp437ToHostText(name),
                                error)) {
      // The host never replaces a file either: a name taken meanwhile is a duplicate too.
      invocation.Say(error && error != std::errc::file_exists ? Msg::kAccessDenied
                                                              : Msg::kDuplicateFileName);
      continue;
    }
    taken.Renamed(*entry, name);
  }
}

}  // namespace vk::dos
