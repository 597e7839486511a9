#include "dos/file_copy.hpp"

#include <utility>
#include <vector>

#include "dos/file_specs.hpp"
#include "dos/invocation.hpp"
#include "dos/session.hpp"

namespace vk::dos {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kCopyChunk = std::size_t{64} * 1024;

bool IsReadOnlyFile(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  return !error && fs::exists(status) &&
         (status.permissions() & fs::perms::owner_write) == fs::perms::none;
}

bool CopyBytes(Invocation& invocation, HostFile& input, HostFile& target, std::string_view name) {
  std::vector<char> buffer(kCopyChunk);
  while (true) {
    invocation.out.CheckBreak();
    const std::ptrdiff_t got = input.Read(buffer);
    if (got < 0) {
      invocation.Say(Msg::kReadFault, {name});
      return false;
    }
    if (got == 0) return true;
    if (!target.Write(std::span<const char>(buffer.data(), static_cast<std::size_t>(got)))) {
      invocation.Say(Msg::kWriteFault, {name});
      return false;
    }
  }
}

}  // namespace

OverwriteQuestion::OverwriteQuestion(Invocation& invocation)
    : invocation_(invocation), ask_(!invocation.HasSwitch("Y") || invocation.HasSwitch("-Y")) {}

bool OverwriteQuestion::MayWrite(const fs::path& target) {
  std::error_code error;
  if (!ask_ || all_ || !fs::exists(fs::symlink_status(target, error))) return true;
  const std::string shown =
      invocation_.session.drives.DosFormOfHost(target).value_or(target.string());
  const char answer = invocation_.AskLetter(Message(Msg::kOverwrite, {shown}) + " ", "YNA");
  if (answer == 'A') all_ = true;
  return answer != 'N';
}

bool AppendFile(Invocation& invocation, HostFile& target, const fs::path& from,
                std::string_view name) {
  const auto input = OpenPlainFile(invocation.host, from, FileOpen::kRead);
  if (!input) {
    invocation.Say(Msg::kAccessDenied);
    return false;
  }
  return CopyBytes(invocation, *input, target, name);
}

bool WriteWholeOrRemove(std::unique_ptr<HostFile> file, const fs::path& path,
                        const std::function<bool(HostFile& file)>& write) {
  std::error_code error;
  bool done = false;
  try {
    done = write(*file);
  } catch (const Interrupted&) {
    file.reset();
    fs::remove(path, error);
    throw;
  }
  file.reset();
  if (!done) fs::remove(path, error);
  return done;
}

bool CopyFile(Invocation& invocation, OverwriteQuestion& question, const fs::path& from,
              const DirEntry& source, const fs::path& to) {
  std::error_code error;
  if (fs::equivalent(from, to, error)) {
    invocation.Say(Msg::kCopiedOntoItself);
    return false;
  }
  if (!question.MayWrite(to)) return false;
  // The source is opened before the target is cut to nothing, so a source
  // that cannot be read leaves the target as it was.
  const auto input = OpenPlainFile(invocation.host, from, FileOpen::kRead);
  auto output =
      input && !IsReadOnlyFile(to) ? OpenPlainFile(invocation.host, to, FileOpen::kWrite) : nullptr;
  if (!output) {
    invocation.Say(Msg::kAccessDenied);
    return false;
  }
  const bool done = WriteWholeOrRemove(std::move(output), to, [&](HostFile& target) {
    return CopyBytes(invocation, *input, target, source.name);
  });
  if (!done) return false;
  fs::last_write_time(to, source.modified, error);  // a copy keeps its date
  return true;
}

}  // namespace vk::dos
