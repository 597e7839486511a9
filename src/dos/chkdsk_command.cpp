// CHKDSK: a read-only report of a drive from the host's figures and a count
// of what its files take, keeping to the drive's own file system; /F is
// answered, never carried out.

#include <filesystem>

#include "console/draw.hpp"
#include "dos/dos_host.hpp"
#include "dos/file_specs.hpp"
#include "dos/session.hpp"
#include "dos/text_format.hpp"
#include "dos/utility_commands.hpp"
#include "dos/utility_host.hpp"
#include "dos/utility_kit.hpp"
#include "sysinfo/probes/system_probes.hpp"

namespace vk::dos {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxDepth = 128;
constexpr std::size_t kFigureWidth = 13;

struct Counts {
  std::uint64_t hidden = 0, hidden_bytes = 0;
  std::uint64_t directories = 0, directory_bytes = 0;
  std::uint64_t files = 0, file_bytes = 0;
};

std::uint64_t Allocated(std::uint64_t size, std::uint64_t unit) {
  return (size + unit - 1) / unit * unit;
}

// A directory waiting to be read is entered through its parent when its
// turn comes, so only the directories above it are held open.
struct PendingDirectory {
  DosPath directory;
  DirectoryRef parent;  // nullptr for the root
  std::size_t depth;
};

// A walk of a drive: what it counts by, what it has counted, what is left.
struct DriveWalk {
  Invocation& invocation;
  std::uint64_t unit;
  bool verbose;
  std::optional<std::uint64_t> file_system;
  Counts counts;
  std::vector<PendingDirectory> pending;
};

// A directory found in `at`: counted, and read in its turn, when it lies on
// the drive's own file system.
void CountDirectory(DriveWalk& walk, const PendingDirectory& at, const DirectoryRef& handle,
                    const DirEntry& entry) {
  const auto status = handle->host->Status(entry.host_name, false);
  if (!status || status->device != walk.file_system) return;
  ++walk.counts.directories;
  walk.counts.directory_bytes += walk.unit;
  DosPath below = at.directory;
  below.parts.push_back(entry.host_name);
  if (at.depth >= kMaxDepth) {
    walk.invocation.Say(Msg::kDirectoryTooDeep, {walk.invocation.session.drives.DosForm(below)});
  } else {
    walk.pending.push_back({std::move(below), handle, at.depth + 1});
  }
}

void CountFile(DriveWalk& walk, const DosPath& directory, DirEntry& entry) {
  Counts& counts = walk.counts;
  if (counts.files % 256 == 0) walk.invocation.out.CheckBreak();
  LoadDetails(entry);
  if (walk.verbose) {
    walk.invocation.out.Line(
        JoinDos(walk.invocation.session.drives.DosForm(directory), entry.name));
  }
  if (entry.IsHiddenOrSystem()) {
    ++counts.hidden;
    counts.hidden_bytes += Allocated(entry.size, walk.unit);
  } else {
    ++counts.files;
    counts.file_bytes += Allocated(entry.size, walk.unit);
  }
}

// Counts what lies below the root of `drive`, on its file system only, so
// that other file systems mounted inside it (and the kernel's own) are not
// counted; /V shows each file as it goes.
Counts Count(Invocation& invocation, char drive, std::uint64_t unit, bool verbose) {
  const Drives& drives = invocation.session.drives;
  const DosPath root{drive, {}};
  DriveWalk walk{invocation, unit,
                 verbose,    invocation.host.Utilities().FileSystemOf(drives.HostPath(root)),
                 {},         {{root, nullptr, 0}}};
  while (!walk.pending.empty()) {
    invocation.out.CheckBreak();
    const PendingDirectory next = std::move(walk.pending.back());
    walk.pending.pop_back();
    std::error_code error;
    const DirectoryRef handle = next.parent == nullptr
                                    ? drives.OpenDirectory(drives.HostPath(root), error)
                                    : Enter(next.parent, next.directory.parts.back(), error);
    if (handle == nullptr) continue;
    for (DirEntry& entry : ReadDirectory(handle)) {
      if (entry.link) continue;
      if (entry.IsDirectory()) {
        CountDirectory(walk, next, handle, entry);
      } else {
        CountFile(walk, next.directory, entry);
      }
    }
  }
  return walk.counts;
}

// The report's lines: each a figure and a count after it where the line has
// one; an empty line between the groups.
struct FigureLine {
  UtilMsg id;
  std::uint64_t value = 0;
  std::string count;
  bool gap = false;
};

FigureLine Figure(UtilMsg id, std::uint64_t value, std::string count = {}) {
  return {id, value, std::move(count), false};
}

FigureLine Gap() {
  return {UtilMsg::kChkdskTotal, 0, {}, true};
}

// The figures right-aligned in one column: DOS's width, or the widest
// figure's when one is wider (today's disks), so that they all line up.
void ShowFigures(Invocation& invocation, const std::vector<FigureLine>& lines) {
  std::size_t width = kFigureWidth;
  for (const FigureLine& line : lines) {
    if (!line.gap) width = std::max(width, Thousands(line.value).size());
  }
  for (const FigureLine& line : lines) {
    if (line.gap) {
      invocation.out.Line();
    } else {
      Say(invocation, line.id, {RightAligned(Thousands(line.value), width), line.count});
    }
  }
}

// The files a typed name after the drive names, in DOS form (CHKDSK would
// tell how their blocks lie); nullopt, the message said, when there are none.
std::optional<std::vector<std::string>> NamedFiles(Invocation& invocation,
                                                   const std::string& typed) {
  const std::string file_part = typed.size() >= 2 && typed[1] == ':' ? typed.substr(2) : typed;
  std::vector<std::string> files;
  if (file_part.empty()) return files;
  const Drives& drives = invocation.session.drives;
  Msg failure{};
  auto spec = ReadFileSpec(drives, typed, failure);
  if (spec && !spec->names_directory) {
    for (const DirEntry* entry : MatchingFiles(*spec, false, true))
      files.push_back(JoinDos(drives.DosForm(spec->directory), entry->name));
  }
  if (files.empty()) {
    invocation.Say(Msg::kFileNotFoundNamed, {Upper(typed)});
    return std::nullopt;
  }
  return files;
}

void ShowVolume(Invocation& invocation, char drive) {
  const VolumeId volume = invocation.host.Volume(drive);
  if (!volume.label.empty()) Say(invocation, UtilMsg::kChkdskVolume, {volume.label});
  if (volume.serial) Say(invocation, UtilMsg::kChkdskSerial, {SerialText(*volume.serial)});
  if (!volume.label.empty() || volume.serial) invocation.out.Line();
}

// The report: the drive's space and what its files take, its allocation
// units, and the memory of the machine where there is one.
std::vector<FigureLine> ReportLines(Invocation& invocation, const DriveFigures& figures,
                                    const Counts& counts) {
  const std::uint64_t unit = figures.unit_bytes;
  std::vector<FigureLine> lines = {Figure(UtilMsg::kChkdskTotal, figures.total_bytes)};
  if (counts.hidden > 0)
    lines.push_back(
        Figure(UtilMsg::kChkdskHidden, counts.hidden_bytes, std::to_string(counts.hidden)));
  lines.push_back(Figure(UtilMsg::kChkdskDirectories, counts.directory_bytes,
                         std::to_string(counts.directories)));
  lines.push_back(
      Figure(UtilMsg::kChkdskUserFiles, counts.file_bytes, std::to_string(counts.files)));
  lines.push_back(Figure(UtilMsg::kChkdskAvailable, figures.free_bytes));
  lines.push_back(Gap());
  lines.push_back(Figure(UtilMsg::kChkdskUnit, unit));
  lines.push_back(Figure(UtilMsg::kChkdskUnits, figures.total_bytes / unit));
  lines.push_back(Figure(UtilMsg::kChkdskFreeUnits, figures.free_bytes / unit));
  if (invocation.session.machine != nullptr) {
    SystemProbes probes(*invocation.session.machine);
    lines.push_back(Gap());
    lines.push_back(Figure(UtilMsg::kChkdskMemory,
                           static_cast<std::uint64_t>(probes.ConventionalMemoryKB()) * 1024));
    lines.push_back(Figure(UtilMsg::kChkdskMemoryFree,
                           static_cast<std::uint64_t>(std::max(probes.ProgramFreeMemory(), 0))));
  }
  return lines;
}

}  // namespace

void RunChkdsk(Invocation& invocation) {
  if (!invocation.OnlySwitches({"F", "V"})) return;
  if (!invocation.WordCount(0, 1)) return;
  const Drives& drives = invocation.session.drives;
  const std::string typed = invocation.WordAt(0);
  char drive = drives.Current();
  if (typed.size() >= 2 && typed[1] == ':') drive = draw::UpperAscii(typed[0]);
  if (!drives.Has(drive)) {
    invocation.Say(Msg::kInvalidDrive);
    return;
  }
  const std::optional<std::vector<std::string>> files = NamedFiles(invocation, typed);
  if (!files) return;
  const auto figures = invocation.host.Utilities().Figures(drives.HostPath(DosPath{drive, {}}));
  if (!figures || figures->unit_bytes == 0) {
    Say(invocation, UtilMsg::kChkdskNoFigures, {std::string(1, drive)});
    return;
  }
  if (invocation.HasSwitch("F")) Say(invocation, UtilMsg::kChkdskNoRepair);
  ShowVolume(invocation, drive);
  const Counts counts = Count(invocation, drive, figures->unit_bytes, invocation.HasSwitch("V"));
  ShowFigures(invocation, ReportLines(invocation, *figures, counts));
  if (!files->empty()) invocation.out.Line();
  for (const std::string& file : *files) Say(invocation, UtilMsg::kChkdskFragments, {file});
}

}  // namespace vk::dos
