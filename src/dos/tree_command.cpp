// TREE: the directories of a drive or path as a tree drawn with the line
// characters of code page 437, and with /F the files of each.

#include <algorithm>
#include <filesystem>

#include "dos/dos_host.hpp"
#include "dos/session.hpp"
#include "dos/utility_commands.hpp"
#include "dos/utility_kit.hpp"

namespace vk::dos {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxDepth = 128;

// The pieces a tree is drawn with: code page 437 lines, or ASCII with /A.
struct TreeGlyphs {
  std::string_view branch;   // a directory that has more after it
  std::string_view last;     // the last directory of its parent
  std::string_view through;  // a line going on past this level
};
constexpr TreeGlyphs kBoxGlyphs{"\xC3\xC4\xC4\xC4", "\xC0\xC4\xC4\xC4", "\xB3   "};
constexpr TreeGlyphs kAsciiGlyphs{"+---", "\\---", "|   "};
constexpr std::string_view kGap = "    ";

class Tree {
 public:
  Tree(Invocation& invocation, bool files, const TreeGlyphs& glyphs)
      : invocation_(invocation),
        drives_(invocation.session.drives),
        files_(files),
        glyphs_(glyphs) {}

  // Draws what lies below `directory` (held open as `handle`; nullptr when
  // it could not be opened); false when it has no subdirectory.
  bool Draw(const DosPath& directory, const DirectoryRef& handle, const std::string& prefix,
            std::size_t depth);

 private:
  Invocation& invocation_;
  const Drives& drives_;
  bool files_;
  const TreeGlyphs& glyphs_;
};

bool Tree::Draw(const DosPath& directory, const DirectoryRef& handle, const std::string& prefix,
                std::size_t depth) {
  const std::vector<DirEntry> entries =
      handle != nullptr ? ReadDirectory(handle) : std::vector<DirEntry>{};
  std::vector<const DirEntry*> below, files;
  for (const DirEntry& entry : entries) {
    if (entry.IsHiddenOrSystem()) continue;
    (entry.IsDirectory() ? below : files).push_back(&entry);
  }
  for (std::vector<const DirEntry*>* list : {&below, &files}) {
    std::sort(list->begin(), list->end(),
              [](const DirEntry* a, const DirEntry* b) { return ListedBefore(*a, *b); });
  }
  if (files_) {
    // The files under their directory, with the line on to its
    // subdirectories when it has some, and a closing row after them.
    const std::string lead = prefix + std::string(below.empty() ? kGap : glyphs_.through);
    bool any = false;
    for (const DirEntry* entry : files) {
      invocation_.out.Line(lead + entry->name);
      any = true;
    }
    if (any) {
      std::string closing = lead;
      closing.erase(closing.find_last_not_of(' ') + 1);
      invocation_.out.Line(closing);
    }
  }
  for (std::size_t i = 0; i < below.size(); ++i) {
    const bool last = i + 1 == below.size();
    invocation_.out.Line(prefix + std::string(last ? glyphs_.last : glyphs_.branch) +
                         below[i]->name);
    if (below[i]->link) continue;  // listed, never entered
    DosPath next = directory;
    next.parts.push_back(below[i]->host_name);
    if (depth >= kMaxDepth) {
      invocation_.Say(Msg::kDirectoryTooDeep, {drives_.DosForm(next)});
      continue;
    }
    std::error_code error;
    Draw(next, Enter(*below[i], error), prefix + std::string(last ? kGap : glyphs_.through),
         depth + 1);
  }
  return !below.empty();
}

}  // namespace

void RunTree(Invocation& invocation) {
  if (!invocation.OnlySwitches({"F", "A"})) return;
  if (!invocation.WordCount(0, 1)) return;
  const Drives& drives = invocation.session.drives;
  Msg failure{};
  const std::string typed = invocation.WordAt(0);
  const auto resolved = drives.Resolve(typed, failure);
  std::error_code error;
  if (!resolved) {
    if (PathFailure(failure, Msg::kPathNotFound) != Msg::kPathNotFound) {
      invocation.Say(failure);
    } else {
      Say(invocation, UtilMsg::kInvalidPath, {Upper(typed)});
    }
    return;
  }
  if (!resolved->exists || !fs::is_directory(drives.HostPath(resolved->path), error)) {
    Say(invocation, UtilMsg::kInvalidPath, {Upper(typed)});
    return;
  }
  const VolumeId volume = invocation.host.Volume(resolved->path.drive);
  if (volume.label.empty()) {
    Say(invocation, UtilMsg::kTreeHeading);
  } else {
    Say(invocation, UtilMsg::kTreeHeadingLabel, {volume.label});
  }
  if (volume.serial) Say(invocation, UtilMsg::kTreeSerial, {SerialText(*volume.serial)});
  invocation.out.Line(invocation.args.words.empty() ? std::string(1, resolved->path.drive) + ":."
                                                    : drives.DosForm(resolved->path));
  Tree tree(invocation, invocation.HasSwitch("F"),
            invocation.HasSwitch("A") ? kAsciiGlyphs : kBoxGlyphs);
  if (!tree.Draw(resolved->path, drives.OpenDirectory(drives.HostPath(resolved->path), error), "",
                 0)) {
    Say(invocation, UtilMsg::kNoSubdirectories);
    invocation.out.Line();
  }
}

}  // namespace vk::dos
