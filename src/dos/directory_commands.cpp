// CD, MD, RD and TRUENAME.

#include <filesystem>

#include "dos/commands.hpp"
#include "dos/devices.hpp"
#include "dos/file_specs.hpp"
#include "dos/invocation.hpp"
#include "dos/session.hpp"

namespace vk::dos {

namespace fs = std::filesystem;

namespace {

// The words of the tail as one path: a long name with blanks may be typed
// without quotes.
std::string PathWords(const Invocation& invocation) {
  std::string path;
  for (const Word& word : invocation.args.words) {
    if (!path.empty()) path += ' ';
    path += word.text;
  }
  return path;
}

bool IsDriveOnly(std::string_view path) {
  return path.size() == 2 && path[1] == ':';
}

bool IsRealDirectory(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(fs::symlink_status(path, error));
}

// The path the words name, resolved; nullopt after the message when there
// are none ("Required parameter missing") or it cannot be resolved
// (`failed`, or "Invalid drive specification").
std::optional<Resolved> NamedPath(Invocation& invocation, Msg failed) {
  const std::string typed = PathWords(invocation);
  if (typed.empty()) {
    invocation.Say(Msg::kRequiredParameterMissing);
    return std::nullopt;
  }
  Msg failure{};
  auto resolved = invocation.session.drives.Resolve(typed, failure);
  if (!resolved) invocation.Say(PathFailure(failure, failed));
  return resolved;
}

}  // namespace

void RunCd(Invocation& invocation) {
  if (!invocation.OnlySwitches({})) return;
  Drives& drives = invocation.session.drives;
  const std::string typed = PathWords(invocation);
  if (typed.empty() || IsDriveOnly(typed)) {
    const char letter = typed.empty() ? drives.Current() : typed[0];
    if (!drives.Has(letter)) {
      invocation.Say(Msg::kInvalidDrive);
      return;
    }
    invocation.out.Line(drives.DosForm(drives.CurrentDirectory(letter)));
    return;
  }
  Msg failure{};
  const auto resolved = drives.Resolve(typed, failure);
  if (!resolved) {
    invocation.Say(PathFailure(failure, Msg::kInvalidDirectory));
    return;
  }
  std::error_code error;
  if (!resolved->exists || !fs::is_directory(drives.HostPath(resolved->path), error)) {
    invocation.Say(Msg::kInvalidDirectory);
    return;
  }
  drives.SetCurrentDirectory(resolved->path);
}

void RunMd(Invocation& invocation) {
  if (!invocation.OnlySwitches({})) return;
  const auto resolved = NamedPath(invocation, Msg::kUnableToCreateDirectory);
  if (!resolved) return;
  const Drives& drives = invocation.session.drives;
  std::error_code error;
  if (resolved->exists || resolved->path.parts.empty() ||
      !IsValidNewName(resolved->path.parts.back()) || DeviceNamed(resolved->path.parts.back()) ||
      !fs::create_directory(drives.HostPath(resolved->path), error)) {
    invocation.Say(Msg::kUnableToCreateDirectory);
  }
}

void RunRd(Invocation& invocation) {
  if (!invocation.OnlySwitches({})) return;
  const auto resolved = NamedPath(invocation, Msg::kCannotRemoveDirectory);
  if (!resolved) return;
  const Drives& drives = invocation.session.drives;
  const fs::path host = drives.HostPath(resolved->path);
  if (!resolved->exists || resolved->path.parts.empty() || !IsRealDirectory(host)) {
    invocation.Say(Msg::kCannotRemoveDirectory);
    return;
  }
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (drives.Has(letter) && IsWithin(drives.CurrentDirectory(letter), resolved->path)) {
      invocation.Say(Msg::kRemoveCurrentDirectory, {drives.DosForm(resolved->path)});
      return;
    }
  }
  std::error_code error;
  if (!fs::remove(host, error)) invocation.Say(Msg::kCannotRemoveDirectory);
}

void RunTruename(Invocation& invocation) {
  const Drives& drives = invocation.session.drives;
  const std::string typed = PathWords(invocation);
  if (typed.empty()) {
    invocation.out.Line(drives.DosForm(drives.CurrentDirectory(drives.Current())));
    return;
  }
  Msg failure{};
  const auto resolved = drives.Resolve(typed, failure);
  if (!resolved) {
    invocation.Say(failure);
    return;
  }
  invocation.out.Line(drives.DosForm(resolved->path));
}

}  // namespace vk::dos
