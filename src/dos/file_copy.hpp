#pragma once

// Copying plain files as COPY and XCOPY do: the question before a file is
// replaced, the bytes copied with Ctrl-C checked between pieces, and no
// half-written copy left behind.

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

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

// Adds the bytes of the plain file `from` to `target`; false after the
// message ("Access denied", "Read fault - NAME", "Write fault - NAME", with
// `name` as listings show it) when that fails. Ctrl-C between pieces
// throws Interrupted.
bool AppendFile(Invocation& invocation, HostFile& target, const std::filesystem::path& from,
                std::string_view name);

// Fills the file just made at `path` through `write`, and removes it when
// `write` fails or Ctrl-C stops it (Interrupted goes on), so that no
// half-written file is left behind; `file` is closed either way. True when
// it was written whole.
bool WriteWholeOrRemove(std::unique_ptr<HostFile> file, const std::filesystem::path& path,
                        const std::function<bool(HostFile& file)>& write);

// Copies the plain file `from`, listed as `source`, to `to`, keeping its
// time; false after the message when it is not copied (the same file, a
// "No" to the question, a read-only target, a failure on the way).
bool CopyFile(Invocation& invocation, OverwriteQuestion& question,
              const std::filesystem::path& from, const DirEntry& source,
              const std::filesystem::path& to);

}  // namespace vk::dos
