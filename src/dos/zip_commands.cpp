// PKZIP and PKUNZIP over the host's ZIP library: archives made with paths
// (-rp), listed (-v), listed and tested (-vt), and extracted with their
// directories (-d), never outside the target directory.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "console/console.hpp"
#include "console/cp437.hpp"
#include "dos/devices.hpp"
#include "dos/dos_host.hpp"
#include "dos/file_copy.hpp"
#include "dos/file_specs.hpp"
#include "dos/session.hpp"
#include "dos/text_format.hpp"
#include "dos/utility_commands.hpp"
#include "dos/utility_host.hpp"
#include "dos/utility_kit.hpp"
#include "dos/wildcards.hpp"
#include "dos/zip_names.hpp"

namespace vk::dos {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxDepth = 128;

struct ZipOptions {
  bool recurse = false, paths = false, view = false, test = false;  // PKZIP
  ZipLevel level = ZipLevel::kNormal;                               // PKZIP -ex, -en
  bool directories = false, overwrite = false;                      // PKUNZIP
};

// The option letters that each switch a flag on.
struct OptionLetter {
  char letter;
  bool ZipOptions::*flag;
};
constexpr OptionLetter kOptionLetters[] = {
    {'r', &ZipOptions::recurse}, {'p', &ZipOptions::paths},       {'v', &ZipOptions::view},
    {'t', &ZipOptions::test},    {'d', &ZipOptions::directories}, {'o', &ZipOptions::overwrite},
};

// The letters of one word of options (in lower case) into `options`: each
// a letter of the table, or "e" with its level after it ("ex", "en"); false
// for a letter `known` does not hold.
bool ReadOptionLetters(std::string_view letters, std::string_view known, ZipOptions& options) {
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const char letter = letters[i];
    if (known.find(letter) == std::string_view::npos) return false;
    if (letter == 'e') {
      const char level = i + 1 < letters.size() ? letters[++i] : '\0';
      if (level != 'x' && level != 'n') return false;
      options.level = level == 'x' ? ZipLevel::kMaximum : ZipLevel::kNormal;
      continue;
    }
    for (const OptionLetter& option : kOptionLetters) {
      if (option.letter == letter) options.*option.flag = true;
    }
  }
  return true;
}

// "-rp", "-vt", "-d": the options before the archive's name; false (the
// message shown) for a letter `known` does not hold.
bool ReadOptions(Invocation& invocation, std::string_view known, ZipOptions& options,
                 std::vector<std::string>& rest) {
  for (const Word& word : invocation.args.words) {
    if (word.quoted || word.text.size() < 2 || word.text[0] != '-' || !rest.empty()) {
      rest.push_back(word.text);
      continue;
    }
    std::string letters;
    for (char c : word.text.substr(1))
      letters += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!ReadOptionLetters(letters, known, options)) {
      invocation.Say(Msg::kInvalidSwitch, {word.text});
      return false;
    }
  }
  return true;
}

// An archive's name as typed, with ".ZIP" added when it has no extension.
std::string ArchiveName(std::string_view typed) {
  std::string_view directory_part, name_part;
  Drives::SplitLast(typed, directory_part, name_part);
  if (name_part.find('.') != std::string_view::npos) return std::string(typed);
  const bool lower =
      std::any_of(name_part.begin(), name_part.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  return std::string(typed) + (lower ? ".zip" : ".ZIP");
}

std::string MethodName(std::uint16_t method) {
  switch (method) {
    case 0:
      return "Stored";
    case 1:
      return "Shrunk";
    case 6:
      return "Implode";
    case 8:
      return "Deflate";
    case 9:
      return "Defl64";
    case 12:
      return "Bzip2";
    case 14:
      return "LZMA";
    case 93:
      return "Zstd";
    case 95:
      return "Xz";
    default:
      return method >= 2 && method <= 5 ? "Reduced" : "Unknown";
  }
}

std::string Ratio(std::uint64_t size, std::uint64_t compressed) {
  if (size == 0 || compressed >= size) return "0%";
  return std::to_string((size - compressed) * 100 / size) + "%";
}

std::string DateTime(DosHost& host, std::time_t when, bool seconds) {
  const LocalTime local = host.LocalTimeAt(std::chrono::system_clock::from_time_t(when));
  char text[32];
  std::snprintf(text, sizeof text,
                seconds ? "%02d-%02d-%02d  %02d:%02d:%02d" : "%02d-%02d-%02d  %02d:%02d",
                local.month % 100, local.day % 100, local.year % 100, local.hour % 100,
                local.minute % 100, local.second % 100);
  return text;
}

std::time_t TimeOf(fs::file_time_type modified) {
  return std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(modified));
}

std::string Hex8(std::uint32_t value) {
  char text[12];
  std::snprintf(text, sizeof text, "%08x", value);
  return text;
}

// Stops a library call when Ctrl-C waits; the key is left for CheckBreak.
StopCheck BreakCheck(Invocation& invocation) {
  return [&invocation] { return IsBreakKey(invocation.console.PeekKey()); };
}

// The host path of an archive named as typed, and the name shown for it.
std::optional<fs::path> ArchivePath(Invocation& invocation, const std::string& typed) {
  Msg failure{};
  const auto resolved = invocation.session.drives.Resolve(typed, failure);
  if (!resolved) {
    invocation.Say(failure);
    return std::nullopt;
  }
  return invocation.session.drives.HostPath(resolved->path);
}

// --- making an archive ---

struct ToAdd {
  std::string name;  // as stored
  fs::path path;
  std::time_t modified;
  std::uint8_t attributes;  // attr:: R, H, S and A
};

class Zipper {
 public:
  Zipper(Invocation& invocation, const ZipOptions& options, const fs::path& archive)
      : invocation_(invocation),
        drives_(invocation.session.drives),
        options_(options),
        archive_(archive) {}

  void Gather(const std::string& typed);
  void Write(const std::string& shown);

 private:
  void Walk(const DosPath& place, const fs::path& directory, std::vector<DirEntry> entries,
            const std::string& pattern, const std::string& stored_prefix, std::size_t depth);

  Invocation& invocation_;
  const Drives& drives_;
  ZipOptions options_;
  fs::path archive_;
  std::vector<ToAdd> files_;
};

void Zipper::Walk(const DosPath& place, const fs::path& directory, std::vector<DirEntry> entries,
                  const std::string& pattern, const std::string& stored_prefix, std::size_t depth) {
  invocation_.out.CheckBreak();
  std::error_code error;
  bool ambiguous = false;
  for (const std::size_t i : NamedEntries(entries, pattern, ambiguous)) {
    DirEntry& entry = entries[i];
    if (entry.IsDirectory() || entry.IsHiddenOrSystem()) continue;
    LoadDetails(entry);  // its time and read-only bit go into the archive
    const fs::path path = directory / entry.host_name;
    if (fs::equivalent(path, archive_, error)) continue;  // never the archive itself
    constexpr std::uint8_t kStored =
        attr::kReadOnly | attr::kHidden | attr::kSystem | attr::kArchive;
    files_.push_back({(options_.paths ? stored_prefix : std::string()) + entry.host_name, path,
                      TimeOf(entry.modified),
                      static_cast<std::uint8_t>(entry.Attributes() & kStored)});
  }
  if (!options_.recurse) return;
  for (const DirEntry& entry : entries) {
    if (!entry.IsDirectory() || entry.IsHiddenOrSystem() || entry.link) continue;
    DosPath below = place;
    below.parts.push_back(entry.host_name);
    if (depth >= kMaxDepth) {
      invocation_.Say(Msg::kDirectoryTooDeep, {drives_.DosForm(below)});
      continue;
    }
    const DirectoryRef opened = Enter(entry, error);
    Walk(below, directory / entry.host_name,
         opened != nullptr ? ReadDirectory(opened) : std::vector<DirEntry>{}, pattern,
         stored_prefix + entry.host_name + "/", depth + 1);
  }
}

void Zipper::Gather(const std::string& typed) {
  Msg failure{};
  const auto spec = ReadFileSpec(drives_, typed, failure);
  if (!spec) {
    invocation_.Say(PathFailure(failure, Msg::kPathNotFound));
    return;
  }
  Walk(spec->directory, drives_.HostPath(spec->directory), spec->entries, spec->pattern, "", 0);
}

void Zipper::Write(const std::string& shown) {
  if (files_.empty()) {
    Say(invocation_, UtilMsg::kZipNothingToAdd);
    return;
  }
  std::string error;
  const auto writer = invocation_.host.Utilities().WriteZip(archive_, error);
  if (!writer) {
    Say(invocation_, UtilMsg::kZipFailed, {shown, error});
    return;
  }
  Say(invocation_, writer->Existed() ? UtilMsg::kZipUpdating : UtilMsg::kZipCreating, {shown});
  for (const ToAdd& file : files_) {
    Say(invocation_, UtilMsg::kZipAdding, {Utf8ToCp437(file.name)});
    if (!writer->Add(file.name, file.path, file.modified, file.attributes, options_.level, error)) {
      Say(invocation_, UtilMsg::kZipFailed, {Utf8ToCp437(file.name), error});
      return;
    }
  }
  // The archive is written as any file is, so however the writing ends
  // short (a full disk, Ctrl-C, a signal that ends the program) the archive
  // that was there is as it was and no other file is left. One its owner
  // may not write is not replaced, as COPY refuses such a target.
  std::error_code opened = std::make_error_code(std::errc::permission_denied);
  auto target = IsReadOnlyFile(archive_)
                    ? nullptr
                    : invocation_.host.WriteFile(archive_, WriteMode::kReplace, opened);
  if (!target) {
    Say(invocation_, UtilMsg::kZipFailed, {shown, opened.message()});
    return;
  }
  if (!writer->Commit(std::move(target), BreakCheck(invocation_), error)) {
    invocation_.out.CheckBreak();  // stopped by Ctrl-C: "^C", and the archive is as it was
    Say(invocation_, UtilMsg::kZipFailed, {shown, error});
  }
}

// --- reading an archive ---

// The archive named as typed, its host path in `opened`.
std::unique_ptr<ZipReader> OpenArchive(Invocation& invocation, const std::string& typed,
                                       std::string& shown, fs::path& opened) {
  std::string name = typed;
  auto path = ArchivePath(invocation, name);
  std::error_code error;
  if (path && !fs::is_regular_file(*path, error)) {
    name = ArchiveName(typed);
    path = ArchivePath(invocation, name);
  }
  if (!path) return nullptr;
  shown = Upper(name);
  opened = *path;
  if (DeviceNamed(name) || !fs::is_regular_file(*path, error)) {
    Say(invocation, UtilMsg::kZipNotFound, {shown});
    return nullptr;
  }
  std::string reason;
  auto reader = invocation.host.Utilities().OpenZip(*path, reason);
  if (!reader) Say(invocation, UtilMsg::kZipFailed, {shown, reason});
  return reader;
}

// PKZIP -v's table. The columns before the name are kept narrow so that a
// name has 25 columns on the screen; a longer one goes on in its column on
// the rows below, never under the figures.
void View(Invocation& invocation, const ZipReader& reader) {
  Output& out = invocation.out;
  const auto row = [](const std::string& length, const std::string& method, const std::string& size,
                      const std::string& ratio, const std::string& date, const std::string& crc) {
    return RightAligned(length, 7) + " " + LeftAligned(method, 7) + " " + RightAligned(size, 7) +
           " " + RightAligned(ratio, 5) + " " + LeftAligned(date, 15) + " " + LeftAligned(crc, 8) +
           " ";
  };
  const auto named = [&](std::string figures, std::string_view name) {
    const std::size_t column = figures.size();
    const auto width = static_cast<std::size_t>(invocation.console.TextWidth());
    const std::size_t room = out.ToConsole() && width > column ? width - column : name.size();
    do {
      out.Line(figures + std::string(name.substr(0, room)));
      name.remove_prefix(std::min(room, name.size()));
      figures.assign(column, ' ');
    } while (!name.empty());
  };
  named(row("Length", "Method", "Size", "Ratio", "Date      Time", "CRC-32"), "Name");
  named(row("------", "------", "----", "-----", "----      ----", "------"), "----");
  std::uint64_t total = 0, packed = 0;
  for (const ZipEntry& entry : reader.Entries()) {
    total += entry.size;
    packed += entry.compressed_size;
    named(row(std::to_string(entry.size), MethodName(entry.method),
              std::to_string(entry.compressed_size), Ratio(entry.size, entry.compressed_size),
              DateTime(invocation.host, entry.modified, false), Hex8(entry.crc)),
          Utf8ToCp437(entry.name));
  }
  named(row("------", "", "------", "---", "", ""), "-------");
  named(row(std::to_string(total), "", std::to_string(packed), Ratio(total, packed), "", ""),
        std::to_string(reader.Entries().size()));
}

// Reads entry `index` to its end; false (with `error`) when it is damaged.
// Ctrl-C stops it (Interrupted).
bool ReadWhole(Invocation& invocation, ZipReader& reader, std::size_t index,
               const std::function<bool(std::string_view)>& sink, std::string& error) {
  const std::uint64_t limit = reader.Entries()[index].size;
  std::uint64_t read = 0;
  bool stopped = false, too_long = false;
  const bool whole = reader.Read(
      index,
      [&](std::string_view bytes) {
        if (IsBreakKey(invocation.console.PeekKey())) return !(stopped = true);
        read += bytes.size();
        if (read > limit) return !(too_long = true);  // more than the directory says
        return sink(bytes);
      },
      error);
  if (stopped) invocation.out.CheckBreak();
  if (too_long) error = "larger than recorded";
  return whole && !too_long && read == limit;
}

void TestAll(Invocation& invocation, ZipReader& reader, const std::string& shown) {
  bool errors = false;
  for (std::size_t i = 0; i < reader.Entries().size(); ++i) {
    const ZipEntry& entry = reader.Entries()[i];
    const auto label = [&](std::string_view name, const std::string& value) {
      invocation.out.Line(RightAligned(name, 20) + ": " + value);
    };
    invocation.out.Line();
    label("File Name", Utf8ToCp437(entry.name));
    label("Date/Time", DateTime(invocation.host, entry.modified, true));
    label("Compression Method", MethodName(entry.method));
    label("Compressed Size", Thousands(entry.compressed_size));
    label("Uncompressed Size", Thousands(entry.size));
    label("32 bit CRC value", Hex8(entry.crc));
    std::string error;
    if (entry.name.ends_with('/')) continue;  // a directory holds no data
    if (entry.encrypted) error = "needs a password";
    if (error.empty() && ReadWhole(
                             invocation, reader, i, [](std::string_view) { return true; }, error)) {
      Say(invocation, UtilMsg::kZipTestOk, {Utf8ToCp437(entry.name)});
    } else {
      Say(invocation, UtilMsg::kZipTestFailed, {Utf8ToCp437(entry.name), error});
      errors = true;
    }
  }
  invocation.out.Line();
  Say(invocation, errors ? UtilMsg::kZipErrors : UtilMsg::kZipNoErrors, {shown});
}

// The listing, or with `test` each entry's details and its test.
void Report(Invocation& invocation, ZipReader& reader, const std::string& shown, bool test) {
  if (test) {
    TestAll(invocation, reader, shown);
    return;
  }
  invocation.out.Line();
  View(invocation, reader);
}

// --- extracting ---

class Unzipper {
 public:
  Unzipper(Invocation& invocation, ZipReader& reader, const fs::path& archive,
           const ZipOptions& options, const DosPath& target)
      : invocation_(invocation),
        reader_(reader),
        archive_(archive),
        options_(options),
        target_(target),
        root_(invocation.session.drives.HostPath(target)),
        free_(invocation.host.FreeBytes(root_)) {}

  void Extract(std::size_t index);

 private:
  bool MayReplace(const fs::path& path, const std::string& shown);

  Invocation& invocation_;
  ZipReader& reader_;
  fs::path archive_;  // never written over while it is read
  ZipOptions options_;
  DosPath target_;
  fs::path root_;
  std::optional<std::uint64_t> free_;
  std::uint64_t written_ = 0;
  bool all_ = false;
};

bool Unzipper::MayReplace(const fs::path& path, const std::string& shown) {
  std::error_code error;
  if (options_.overwrite || all_ || !fs::exists(fs::symlink_status(path, error))) return true;
  const char answer = invocation_.AskLetter(UtilMessage(UtilMsg::kZipExists, {shown}), "YNA");
  if (answer == 'A') all_ = true;
  return answer != 'N';
}

void Unzipper::Extract(std::size_t index) {
  const ZipEntry& entry = reader_.Entries()[index];
  const std::string shown = Utf8ToCp437(entry.name);
  bool directory = false;
  auto parts = SafeEntryParts(entry.name, directory);
  const auto skip = [&](std::string_view reason) {
    Say(invocation_, UtilMsg::kZipSkipped, {shown, reason});
  };
  if (!parts) return skip("outside the target directory");
  if (std::any_of(parts->begin(), parts->end(),
                  [](const std::string& part) { return DeviceNamed(Utf8ToCp437(part)); }))
    return skip("a DOS device name");
  if (entry.symbolic_link) return skip("a symbolic link");
  if (entry.encrypted) return skip("needs a password");
  DosUtilityHost& host = invocation_.host.Utilities();
  std::error_code error;
  if (directory) {
    if (options_.directories && !host.MakeDirectoriesBeneath(root_, *parts, error))
      skip(error.message());
    return;
  }
  if (free_ && entry.size > *free_ - std::min(*free_, written_))
    return skip("too large for the drive");
  const std::string name = parts->back();
  parts->pop_back();
  if (!options_.directories) parts->clear();
  fs::path path = root_;
  for (const std::string& part : *parts) path /= part;
  path /= name;
  if (fs::equivalent(path, archive_, error)) return skip("the archive being read");
  if (!MayReplace(path, shown)) return;
  Say(invocation_, entry.method == 0 ? UtilMsg::kZipExtracting : UtilMsg::kZipInflating, {shown});
  auto file = host.WriteBeneath(root_, *parts, name, error);
  if (!file) return skip(error.message());
  std::string failure;
  const bool whole = ReadWhole(
      invocation_, reader_, index,
      [&file](std::string_view bytes) {
        return file->Write(std::span<const char>(bytes.data(), bytes.size()));
      },
      failure);
  // Unless the entry was read and written whole, the file it would replace
  // stays as it was.
  if (!whole) return skip(failure.empty() ? "cannot be written" : failure);
  file->KeepTime(
      std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(entry.modified)));
  if (!file->Commit(error)) return skip(error.message());
  written_ += entry.size;
}

}  // namespace

void RunPkzip(Invocation& invocation) {
  if (!invocation.OnlySwitches({})) return;
  ZipOptions options;
  std::vector<std::string> rest;
  if (!ReadOptions(invocation, "arpvte", options, rest)) return;
  if (rest.empty()) {
    Say(invocation, UtilMsg::kZipUsage);
    return;
  }
  if (options.view) {
    std::string shown;
    fs::path archive;
    const auto reader = OpenArchive(invocation, rest.front(), shown, archive);
    if (!reader) return;
    Say(invocation, UtilMsg::kZipSearching, {shown});
    Report(invocation, *reader, shown, options.test);
    return;
  }
  const std::string name = ArchiveName(rest.front());
  if (DeviceNamed(name)) {
    Say(invocation, UtilMsg::kZipFailed, {Upper(name), "a DOS device name"});
    return;
  }
  const auto archive = ArchivePath(invocation, name);
  if (!archive) return;
  Zipper zipper(invocation, options, *archive);
  if (rest.size() == 1) rest.push_back("*.*");
  for (std::size_t i = 1; i < rest.size(); ++i) zipper.Gather(rest[i]);
  zipper.Write(Upper(name));
}

void RunPkunzip(Invocation& invocation) {
  if (!invocation.OnlySwitches({})) return;
  ZipOptions options;
  std::vector<std::string> rest;
  if (!ReadOptions(invocation, "dotv", options, rest)) return;
  if (rest.empty()) {
    Say(invocation, UtilMsg::kUnzipUsage);
    return;
  }
  std::string shown;
  fs::path archive;
  const auto reader = OpenArchive(invocation, rest.front(), shown, archive);
  if (!reader) return;
  Say(invocation, UtilMsg::kZipSearching, {shown});
  if (options.view || options.test) {
    Report(invocation, *reader, shown, options.test);
    return;
  }
  // An existing directory (or a name ending in '\') after the archive is
  // where the files go; the words after it choose which.
  const Drives& drives = invocation.session.drives;
  DosPath target = drives.CurrentDirectory(drives.Current());
  std::size_t first_spec = 1;
  if (rest.size() > 1) {
    Msg failure{};
    const auto resolved = drives.Resolve(rest[1], failure);
    std::error_code error;
    if (resolved && resolved->exists && fs::is_directory(drives.HostPath(resolved->path), error)) {
      target = resolved->path;
      first_spec = 2;
    } else if (rest[1].ends_with('\\')) {
      invocation.Say(PathFailure(failure, Msg::kPathNotFound));
      return;
    }
  }
  Unzipper unzipper(invocation, *reader, archive, options, target);
  for (std::size_t i = 0; i < reader->Entries().size(); ++i) {
    const std::string& name = reader->Entries()[i].name;
    const std::string base = Utf8ToCp437(name.substr(name.find_last_of("/\\") + 1));
    bool wanted = first_spec == rest.size();
    for (std::size_t s = first_spec; s < rest.size() && !wanted; ++s)
      wanted = WildcardMatch(rest[s], base, false) || SameText(rest[s], base);
    if (wanted) unzipper.Extract(i);
  }
}

}  // namespace vk::dos
