// CHKDSK: a read-only report of a drive from the host's figures and a count
// of what its files take, keeping to the drive's own file system; /F is
// answered, never carried out.

#include <filesystem>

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

// Counts what lies below the root of `drive`, on its file system only, so
// that other file systems mounted inside it (and the kernel's own) are not
// counted; /V shows each file as it goes.
Counts Count(Invocation& invocation, char drive, std::uint64_t unit, bool verbose) {
  const Drives& drives = invocation.session.drives;
  DosUtilityHost& host = invocation.host.Utilities();
  const DosPath root{drive, {}};
  const auto file_system = host.FileSystemOf(drives.HostPath(root));
  Counts counts;
  // Each directory waiting to be read is entered through its parent when
  // its turn comes, so only the directories above it are held open.
  struct Pending {
    DosPath directory;
    DirectoryRef parent;  // nullptr for the root
    std::size_t depth;
  };
  std::vector<Pending> stack = {{root, nullptr, 0}};
  while (!stack.empty()) {
    invocation.out.CheckBreak();
    const Pending next = std::move(stack.back());
    stack.pop_back();
    std::error_code error;
    const DirectoryRef handle = next.parent == nullptr
                                    ? drives.OpenDirectory(drives.HostPath(root), error)
                                    : Enter(next.parent, next.directory.parts.back(), error);
    if (handle == nullptr) continue;
    HostDirectory& directory = *handle->host;
    for (DirEntry& entry : ReadDirectory(handle)) {
      if (entry.link) continue;
      if (entry.IsDirectory()) {
        const auto status = directory.Status(entry.host_name, false);
        if (!status || status->device != file_system) continue;
        ++counts.directories;
        counts.directory_bytes += unit;
        DosPath below = next.directory;
        below.parts.push_back(entry.host_name);
        if (next.depth >= kMaxDepth) {
          invocation.Say(Msg::kDirectoryTooDeep, {drives.DosForm(below)});
        } else {
          stack.push_back({std::move(below), handle, next.depth + 1});
        }
        continue;
      }
      if (counts.files % 256 == 0) invocation.out.CheckBreak();
      LoadDetails(entry);
      if (verbose) invocation.out.Line(JoinDos(drives.DosForm(next.directory), entry.name));
      if (entry.IsHiddenOrSystem()) {
        ++counts.hidden;
        counts.hidden_bytes += Allocated(entry.size, unit);
      } else {
        ++counts.files;
        counts.file_bytes += Allocated(entry.size, unit);
      }
    }
  }
  return counts;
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

}  // namespace

void RunChkdsk(Invocation& invocation) {
  if (!invocation.OnlySwitches({"F", "V"})) return;
  if (!invocation.WordCount(0, 1)) return;
  const Drives& drives = invocation.session.drives;
  const std::string typed = invocation.WordAt(0);
  char drive = drives.Current();
  if (typed.size() >= 2 && typed[1] == ':') drive = static_cast<char>(std::toupper(typed[0]));
  if (!drives.Has(drive)) {
    invocation.Say(Msg::kInvalidDrive);
    return;
  }
  // A file named after the drive: CHKDSK would tell how its blocks lie.
  const std::string file_part = typed.size() >= 2 && typed[1] == ':' ? typed.substr(2) : typed;
  std::vector<std::string> files;
  if (!file_part.empty()) {
    Msg failure{};
    auto spec = ReadFileSpec(drives, typed, failure);
    if (!spec || spec->names_directory) {
      invocation.Say(Msg::kFileNotFoundNamed, {Upper(typed)});
      return;
    }
    for (const DirEntry* entry : MatchingFiles(*spec, false, true))
      files.push_back(JoinDos(drives.DosForm(spec->directory), entry->name));
    if (files.empty()) {
      invocation.Say(Msg::kFileNotFoundNamed, {Upper(typed)});
      return;
    }
  }
  const auto figures = invocation.host.Utilities().Figures(drives.HostPath(DosPath{drive, {}}));
  if (!figures || figures->unit_bytes == 0) {
    Say(invocation, UtilMsg::kChkdskNoFigures, {std::string(1, drive)});
    return;
  }
  if (invocation.HasSwitch("F")) Say(invocation, UtilMsg::kChkdskNoRepair);
  const VolumeId volume = invocation.host.Volume(drive);
  if (!volume.label.empty()) Say(invocation, UtilMsg::kChkdskVolume, {volume.label});
  if (volume.serial) Say(invocation, UtilMsg::kChkdskSerial, {SerialText(*volume.serial)});
  if (!volume.label.empty() || volume.serial) invocation.out.Line();
  const std::uint64_t unit = figures->unit_bytes;
  const Counts counts = Count(invocation, drive, unit, invocation.HasSwitch("V"));
  std::vector<FigureLine> lines = {Figure(UtilMsg::kChkdskTotal, figures->total_bytes)};
  if (counts.hidden > 0)
    lines.push_back(
        Figure(UtilMsg::kChkdskHidden, counts.hidden_bytes, std::to_string(counts.hidden)));
  lines.push_back(Figure(UtilMsg::kChkdskDirectories, counts.directory_bytes,
                         std::to_string(counts.directories)));
  lines.push_back(
      Figure(UtilMsg::kChkdskUserFiles, counts.file_bytes, std::to_string(counts.files)));
  lines.push_back(Figure(UtilMsg::kChkdskAvailable, figures->free_bytes));
  lines.push_back(Gap());
  lines.push_back(Figure(UtilMsg::kChkdskUnit, unit));
  lines.push_back(Figure(UtilMsg::kChkdskUnits, figures->total_bytes / unit));
  lines.push_back(Figure(UtilMsg::kChkdskFreeUnits, figures->free_bytes / unit));
  if (invocation.session.machine != nullptr) {
    SystemProbes probes(*invocation.session.machine);
    lines.push_back(Gap());
    lines.push_back(Figure(UtilMsg::kChkdskMemory,
                           static_cast<std::uint64_t>(probes.ConventionalMemoryKB()) * 1024));
    lines.push_back(Figure(UtilMsg::kChkdskMemoryFree,
                           static_cast<std::uint64_t>(std::max(probes.ProgramFreeMemory(), 0))));
  }
  ShowFigures(invocation, lines);
  if (!files.empty()) invocation.out.Line();
  for (const std::string& file : files) Say(invocation, UtilMsg::kChkdskFragments, {file});
}

}  // namespace vk::dos
