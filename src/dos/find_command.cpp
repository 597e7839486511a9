// FIND: the lines of files that hold a string, with DOS's heading per file.

#include <filesystem>
#include <vector>

#include "console/console.hpp"
#include "dos/devices.hpp"
#include "dos/dos_host.hpp"
#include "dos/file_specs.hpp"
#include "dos/session.hpp"
#include "dos/text_search.hpp"
#include "dos/utility_commands.hpp"
#include "dos/utility_kit.hpp"

namespace vk::dos {

namespace fs = std::filesystem;

namespace {

// FIND's exit codes, for IF ERRORLEVEL.
constexpr int kFindFound = 0;
constexpr int kFindNotFound = 1;
constexpr int kFindFailed = 2;  // wrong switches or words, nothing searched

constexpr std::size_t kReadChunk = std::size_t{256} * 1024;
// Lines longer than this are searched in pieces of this length, so memory
// stays bounded on a file without line ends.
constexpr std::size_t kLongestLine = 4096;

struct FindOptions {
  std::string text;  // the string searched for
  bool invert = false, count = false, numbers = false, any_case = false;
};

// Searches `file`, adding its matching lines to `found`; false when it
// could not be read (the message is shown). A file searched has its
// heading; FIND's input (a pipe, "<") has none, and its count is the number
// alone.
bool Search(Invocation& invocation, const FindOptions& options, HostFile& file,
            const std::optional<std::string>& heading, std::uint64_t& found) {
  if (heading && !options.count) {
    invocation.out.Line();
    Say(invocation, UtilMsg::kFindHeading, {*heading});
  }
  std::uint64_t number = 0, matches = 0;
  // Rows that do not hold the string matter only to /V and /N.
  RowSearch search(kLongestLine, options.text, options.any_case, options.invert || options.numbers,
                   [&](std::string_view line, bool holds) {
                     ++number;
                     if (holds == options.invert) return;
                     ++matches;
                     if (options.count) return;
                     if (options.numbers) {
                       invocation.out.Line("[" + std::to_string(number) + "]" + std::string(line));
                     } else {
                       invocation.out.Line(line);
                     }
                   });
  std::vector<char> buffer(kReadChunk);
  while (true) {
    invocation.out.CheckBreak();
    const std::ptrdiff_t got = file.Read(buffer);
    if (got < 0) {
      invocation.Say(Msg::kReadFault, {heading.value_or("FIND")});
      return false;
    }
    if (got == 0 || !search.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(got))))
      break;
  }
  search.Finish();
  found += matches;
  if (options.count && heading) {
    invocation.out.Line();
    Say(invocation, UtilMsg::kFindCount, {*heading, std::to_string(matches)});
  } else if (options.count) {
    invocation.out.Line(std::to_string(matches));
  }
  return true;
}

// Searches a file (or device) opened for it; "Access denied" when it could
// not be opened.
bool SearchOpened(Invocation& invocation, const FindOptions& options,
                  const std::unique_ptr<HostFile>& file, const std::string& heading,
                  std::uint64_t& found) {
  if (!file) {
    invocation.Say(Msg::kAccessDenied);
    return false;
  }
  return Search(invocation, options, *file, heading, found);
}

// Searches what one word names: a device, or the files it matches, each
// under its heading; true when something was searched.
bool SearchNamed(Invocation& invocation, const FindOptions& options, const std::string& typed,
                 std::uint64_t& found_lines) {
  if (const auto device = DeviceNamed(typed)) {
    if (device->kind == DeviceKind::kPort) {
      invocation.out.Line(DeviceFault(*device, false));
      return false;
    }
    return SearchOpened(invocation, options, ReadDevice(*device, invocation.out), device->name,
                        found_lines);
  }
  const Drives& drives = invocation.session.drives;
  Msg failure{};
  auto spec = ReadFileSpec(drives, typed, failure);
  const std::vector<DirEntry*> found = spec && !spec->names_directory
                                           ? MatchingFiles(*spec, false, false)
                                           : std::vector<DirEntry*>{};
  if (found.empty()) {
    if (spec && spec->ambiguous) failure = Msg::kAmbiguousName;
    invocation.Say(PathFailure(failure, Msg::kFileNotFoundNamed), {Upper(typed)});
    return false;
  }
  std::string_view directory_part, name_part;
  Drives::SplitLast(typed, directory_part, name_part);
  bool searched = false;
  for (const DirEntry* entry : found) {
    const fs::path path = drives.HostPath(spec->directory) / entry->host_name;
    searched |=
        SearchOpened(invocation, options, OpenPlainFile(invocation.host, path, FileOpen::kRead),
                     Upper(std::string(directory_part) + entry->name), found_lines);
  }
  return searched;
}

}  // namespace

void RunFind(Invocation& invocation) {
  invocation.session.errorlevel = kFindFailed;
  if (!invocation.OnlySwitches({"V", "C", "N", "I"})) return;
  const std::vector<Word>& words = invocation.args.words;
  if (words.empty() || !words.front().quoted) {
    Say(invocation, UtilMsg::kParameterFormat);
    return;
  }
  FindOptions options;
  options.text = words.front().text;
  options.invert = invocation.HasSwitch("V");
  options.count = invocation.HasSwitch("C");
  options.numbers = invocation.HasSwitch("N");
  options.any_case = invocation.HasSwitch("I");
  std::uint64_t found_lines = 0;
  bool searched = false;
  if (words.size() < 2) {
    // No file named: what comes through a pipe or "<".
    HostFile* input = invocation.out.Input();
    if (input == nullptr) {
      invocation.Say(Msg::kRequiredParameterMissing);
      return;
    }
    searched = Search(invocation, options, *input, std::nullopt, found_lines);
  }
  for (std::size_t i = 1; i < words.size(); ++i)
    searched |= SearchNamed(invocation, options, words[i].text, found_lines);
  if (searched) invocation.session.errorlevel = found_lines > 0 ? kFindFound : kFindNotFound;
}

}  // namespace vk::dos
