// ATTRIB: shows and changes the read-only, archive, system and hidden
// attributes of files.

#include <filesystem>

#include "dos/devices.hpp"
#include "dos/dos_attributes.hpp"
#include "dos/dos_host.hpp"
#include "dos/file_specs.hpp"
#include "dos/session.hpp"
#include "dos/utility_commands.hpp"
#include "dos/utility_host.hpp"
#include "dos/utility_kit.hpp"
#include "dos/wildcards.hpp"

namespace vk::dos {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxDepth = 128;

struct Change {
  std::uint8_t set = 0;
  std::uint8_t clear = 0;
  bool Any() const { return (set | clear) != 0; }
  bool Touches(std::uint8_t bit) const { return ((set | clear) & bit) != 0; }
};

// The attribute a letter of a +X or -X word names; directories are not one.
std::uint8_t BitOf(char letter) {
  const std::uint8_t bit = attr::OfLetter(letter);
  return bit == attr::kDirectory ? 0 : bit;
}

// "  A  SHR     C:\IO.SYS": the attribute letters in DOS's columns.
std::string Shown(std::uint8_t bits, const std::string& path) {
  std::string line = "  ";
  line += (bits & attr::kArchive) ? 'A' : ' ';
  line += "  ";
  line += (bits & attr::kSystem) ? 'S' : ' ';
  line += (bits & attr::kHidden) ? 'H' : ' ';
  line += (bits & attr::kReadOnly) ? 'R' : ' ';
  line += "     ";
  return line + path;
}

class Attrib {
 public:
  Attrib(Invocation& invocation, Change change, bool subdirectories)
      : invocation_(invocation),
        host_(invocation.host.Utilities()),
        drives_(invocation.session.drives),
        change_(change),
        subdirectories_(subdirectories) {}

  // Shows or changes every entry `typed` names; false when none does.
  bool Run(std::string_view typed);

 private:
  void Directory(const DosPath& directory, const std::vector<DirEntry>& entries,
                 const std::string& pattern, std::size_t depth);
  void One(const DosPath& directory, const DirEntry& entry);

  Invocation& invocation_;
  DosUtilityHost& host_;
  const Drives& drives_;
  Change change_;
  bool subdirectories_;
  bool found_ = false;
  bool no_attributes_said_ = false;
};

bool Attrib::Run(std::string_view typed) {
  std::string_view directory_part, name_part;
  Drives::SplitLast(typed, directory_part, name_part);
  Msg failure{};
  const auto spec = ReadFileSpec(drives_, directory_part, failure);
  if (!spec || !spec->names_directory) {
    invocation_.Say(spec ? Msg::kPathNotFound : PathFailure(failure, Msg::kPathNotFound));
    return true;
  }
  if (DeviceNamed(name_part)) return false;  // a device has no attributes
  const std::string pattern = name_part.empty() ? "*.*" : std::string(name_part);
  Directory(spec->directory, spec->entries, pattern, 0);
  return found_;
}

void Attrib::Directory(const DosPath& directory, const std::vector<DirEntry>& entries,
                       const std::string& pattern, std::size_t depth) {
  const bool wildcards = HasWildcards(pattern);
  bool ambiguous = false;
  for (const std::size_t i : NamedEntries(entries, pattern, ambiguous)) {
    if (entries[i].IsDirectory() && wildcards) continue;  // directories only by their own name
    One(directory, entries[i]);
  }
  if (ambiguous) {
    invocation_.Say(Msg::kAmbiguousName);
    found_ = true;  // said so; not "File not found" as well
  }
  if (!subdirectories_) return;
  for (const DirEntry& entry : entries) {
    if (!entry.IsDirectory() || entry.link) continue;
    DosPath below = directory;
    below.parts.push_back(entry.host_name);
    if (depth >= kMaxDepth) {
      invocation_.Say(Msg::kDirectoryTooDeep, {drives_.DosForm(below)});
      continue;
    }
    std::error_code error;
    const DirectoryRef opened = Enter(entry, error);
    Directory(below, opened != nullptr ? ReadDirectory(opened) : std::vector<DirEntry>{}, pattern,
              depth + 1);
  }
}

void Attrib::One(const DosPath& directory, const DirEntry& listed) {
  invocation_.out.CheckBreak();
  DirEntry entry = listed;
  LoadDetails(entry);  // the read-only bit
  found_ = true;
  const std::string shown = JoinDos(drives_.DosForm(directory), entry.name);
  const std::uint8_t bits = entry.Attributes() & ~attr::kDirectory;
  if (!change_.Any()) {
    invocation_.out.Line(Shown(bits, shown));
    return;
  }
  // DOS leaves hidden and system files alone unless the change names that
  // attribute too.
  if ((bits & attr::kSystem) && !change_.Touches(attr::kSystem)) {
    Say(invocation_, UtilMsg::kNotResettingSystem, {shown});
    return;
  }
  if ((bits & attr::kHidden) && !change_.Touches(attr::kHidden)) {
    Say(invocation_, UtilMsg::kNotResettingHidden, {shown});
    return;
  }
  const auto wanted = static_cast<std::uint8_t>((bits | change_.set) & ~change_.clear);
  const fs::path host = drives_.HostPath(directory) / entry.host_name;
  switch (ChangeAttributes(host_, host, bits, wanted, invocation_.session.taken_write_bits)) {
    case AttributeChange::kDone:
      break;
    case AttributeChange::kNoExtendedAttributes:
      if (!no_attributes_said_) Say(invocation_, UtilMsg::kNoExtendedAttributes);
      no_attributes_said_ = true;
      break;
    case AttributeChange::kFailed:
      Say(invocation_, UtilMsg::kAttributesNotKept, {shown});
      break;
  }
}

}  // namespace

void RunAttrib(Invocation& invocation) {
  if (!invocation.OnlySwitches({"S"})) return;
  Change change;
  std::vector<std::string> names;
  for (const Word& word : invocation.args.words) {
    const std::string& text = word.text;
    if (!word.quoted && text.size() == 2 && (text[0] == '+' || text[0] == '-') && BitOf(text[1])) {
      const std::uint8_t bit = BitOf(text[1]);
      std::uint8_t& on = text[0] == '+' ? change.set : change.clear;
      std::uint8_t& off = text[0] == '+' ? change.clear : change.set;
      on |= bit;
      off &= static_cast<std::uint8_t>(~bit);
    } else if (!word.quoted && (text[0] == '+' || text[0] == '-')) {
      Say(invocation, UtilMsg::kParameterFormatNamed, {text});
      return;
    } else {
      names.push_back(text);
    }
  }
  if (names.size() > 1) {
    invocation.Say(Msg::kTooManyParameters);
    return;
  }
  const std::string typed = names.empty() ? "*.*" : names.front();
  Attrib attrib(invocation, change, invocation.HasSwitch("S"));
  if (!attrib.Run(typed)) invocation.Say(Msg::kFileNotFoundNamed, {typed});
}

}  // namespace vk::dos
