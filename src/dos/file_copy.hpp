#pragma once

// Copying files as COPY and XCOPY do: the question before a file is
// replaced, the bytes copied with Ctrl-C checked between pieces into the
// host's writer (so no failure leaves a half-written copy or costs the file
// replaced), and the DOS devices as sources and targets.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dos/devices.hpp"
#include "dos/directory_entries.hpp"
#include "dos/dos_host.hpp"

namespace vk::dos {

struct Invocation;

// "Overwrite C:\X.TXT (Yes/No/All)?" before an existing file is replaced,
// unless the command has /Y (and not /-Y) or All was answered.
class OverwriteQuestion {
 public:
  explicit OverwriteQuestion(Invocation& invocation);
  // Whether `target` may be written: it is not there, or the answer lets it.
  bool MayWrite(const std::filesystem::path& target);

 private:
  Invocation& invocation_;
  bool ask_;
  bool all_ = false;
};

// Where a copy's bytes come from: the plain file `path`, listed as `name`,
// or a device typed as the source.
struct CopyFrom {
  std::filesystem::path path;
  std::string name;
  std::optional<Device> device;
  DirectoryRef where = nullptr;  // the directory it was listed in: opened through it
  bool text = false;             // COPY /A: the text ends at its first Ctrl-Z
};

// Whether `path` is there and its owner may not write it.
bool IsReadOnlyFile(const std::filesystem::path& path);

// Opens a copy's source; nullptr after "Access denied" when it cannot be read.
std::unique_ptr<HostFile> OpenSource(Invocation& invocation, const CopyFrom& from);

// A writer of a copy's target: the device its last part names, else the
// plain file (replaced whole at Commit, or appended to); nullptr after
// "Access denied" when it cannot be written (a directory, a read-only file,
// no new file in its directory). Without `may_exist` the target was just
// seen not to be there, so it is not looked at again.
std::unique_ptr<FileWriter> OpenTarget(Invocation& invocation, const std::filesystem::path& to,
                                       WriteMode mode, bool may_exist = true);

// Adds what `input` gives to `target`; false after the message ("Read fault
// - NAME", "Write fault - NAME" with `from`'s name as listings show it, or
// a device's fault) when that fails. Ctrl-C between pieces throws
// Interrupted.
bool CopyBytes(Invocation& invocation, HostFile& input, FileWriter& target, const CopyFrom& from,
               const std::filesystem::path& to);

// COPY /A: the Ctrl-Z a text copy ends with; false after "Write fault - NAME".
bool EndText(Invocation& invocation, FileWriter& target, const CopyFrom& from);

// Commits `target`; false after "Write fault - NAME" when that fails.
bool CommitTarget(Invocation& invocation, FileWriter& target, const std::filesystem::path& to);

// Copies `from` to `to` (a file, or the device its last part names),
// showing `time` as its last change when given (a copy keeps its source's);
// false after the message when it is not copied (the same file, a "No" to
// the question, a read-only target, a failure on the way). A failure or
// Ctrl-C leaves `to` as it was. `into`, when given, is the directory `to`
// lies in, held open: a new file is made through it. `input`, when given,
// is `from` opened already. With `text_target` (COPY /A on the target) the
// copy ends with a Ctrl-Z.
bool CopyFile(Invocation& invocation, OverwriteQuestion& question, const CopyFrom& from,
              std::optional<std::filesystem::file_time_type> time, const std::filesystem::path& to,
              const DirectoryRef& into = nullptr, std::unique_ptr<HostFile> input = nullptr,
              bool text_target = false);

}  // namespace vk::dos
