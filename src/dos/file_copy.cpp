#include "dos/file_copy.hpp"

#include <utility>
#include <vector>

#include "console/cp437.hpp"
#include "dos/file_specs.hpp"
#include "dos/invocation.hpp"
#include "dos/session.hpp"

namespace vk::dos {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kCopyChunk = std::size_t{64} * 1024;
// Moved by the host between two looks for Ctrl-C: a few milliseconds' work.
constexpr std::size_t kMoveChunk = std::size_t{16} * 1024 * 1024;
constexpr char kCtrlZ = '\x1a';  // where a DOS text ends

}  // namespace

bool IsReadOnlyFile(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  return !error && fs::exists(status) &&
         (status.permissions() & fs::perms::owner_write) == fs::perms::none;
}

OverwriteQuestion::OverwriteQuestion(Invocation& invocation)
    : invocation_(invocation), ask_(!invocation.HasSwitch("Y") || invocation.HasSwitch("-Y")) {}

bool OverwriteQuestion::MayWrite(const fs::path& target) {
  std::error_code error;
  if (!ask_ || all_ || DeviceNamed(target.filename().string()) ||
      !fs::exists(fs::symlink_status(target, error)))
    return true;
  const std::string shown =
      invocation_.session.drives.DosFormOfHost(target).value_or(target.string());
  const char answer = invocation_.AskLetter(Message(Msg::kOverwrite, {shown}) + " ", "YNA");
  if (answer == 'A') all_ = true;
  return answer != 'N';
}

std::unique_ptr<HostFile> OpenSource(Invocation& invocation, const CopyFrom& from) {
  if (from.device) return ReadDevice(*from.device, invocation.out);
  std::error_code error;
  auto input = from.where != nullptr
                   ? from.where->host->OpenFile(from.path.filename().string(), error)
                   : OpenPlainFile(invocation.host, from.path, FileOpen::kRead);
  if (!input) invocation.Say(Msg::kAccessDenied);
  return input;
}

std::unique_ptr<FileWriter> OpenTarget(Invocation& invocation, const fs::path& to, WriteMode mode,
                                       bool may_exist) {
  if (const auto device = DeviceNamed(to.filename().string()))
    return WriteDevice(*device, invocation.out);
  std::error_code error;
  if (!may_exist && mode == WriteMode::kReplace) mode = WriteMode::kNew;
  auto output =
      may_exist && IsReadOnlyFile(to) ? nullptr : invocation.host.WriteFile(to, mode, error);
  if (!output) invocation.Say(Msg::kAccessDenied);
  return output;
}

bool CopyBytes(Invocation& invocation, HostFile& input, FileWriter& target, const CopyFrom& from,
               const fs::path& to) {
  const auto write_fault = [&] {
    if (const auto device = DeviceNamed(to.filename().string())) {
      invocation.out.Line(DeviceFault(*device, true));
    } else {
      invocation.Say(Msg::kWriteFault, {from.name});
    }
    return false;
  };
  // The host's own way while it takes the bytes, read and write after; a
  // text is read to see where it ends.
  for (FileWriter::Moved moved = from.text ? FileWriter::Moved::kUnsupported
                                           : FileWriter::Moved::kSome;
       moved == FileWriter::Moved::kSome;) {
    invocation.out.CheckBreak();
    moved = target.MoveFrom(input, kMoveChunk);
    if (moved == FileWriter::Moved::kEnd) return true;
    if (moved == FileWriter::Moved::kWriteFault) return write_fault();
  }
  std::vector<char> buffer(kCopyChunk);
  while (true) {
    invocation.out.CheckBreak();
    const std::ptrdiff_t got = input.Read(buffer);
    if (got < 0) {
      if (from.device) {
        invocation.out.Line(DeviceFault(*from.device, false));
      } else {
        invocation.Say(Msg::kReadFault, {from.name});
      }
      return false;
    }
    if (got == 0) return true;
    std::string_view bytes(buffer.data(), static_cast<std::size_t>(got));
    const std::size_t end = from.text ? bytes.find(kCtrlZ) : std::string_view::npos;
    bytes = bytes.substr(0, end);
    if (!target.Write(std::span<const char>(bytes.data(), bytes.size()))) return write_fault();
    if (end != std::string_view::npos) return true;
  }
}

bool EndText(Invocation& invocation, FileWriter& target, const CopyFrom& from) {
  if (target.Write(std::span<const char>(&kCtrlZ, 1))) return true;
  invocation.Say(Msg::kWriteFault, {from.name});
  return false;
}

bool CommitTarget(Invocation& invocation, FileWriter& target, const fs::path& to) {
  std::error_code error;
  if (target.Commit(error)) return true;
  invocation.Say(Msg::kWriteFault, {Utf8ToCp437(to.filename().string())});
  return false;
}

bool CopyFile(Invocation& invocation, OverwriteQuestion& question, const CopyFrom& from,
              std::optional<fs::file_time_type> time, const fs::path& to, const DirectoryRef& into,
              std::unique_ptr<HostFile> input, bool text_target) {
  std::error_code error;
  // One look at the target first: where nothing is there, it is not the
  // source, nothing is asked and nothing is read-only.
  const std::string name = to.filename().string();
  const bool device = DeviceNamed(name).has_value();
  const bool there = device || (into != nullptr ? into->host->Status(name, false).has_value()
                                                : fs::exists(fs::symlink_status(to, error)));
  if (there && !from.device && fs::equivalent(from.path, to, error)) {
    invocation.Say(Msg::kCopiedOntoItself);
    return false;
  }
  if (there && !question.MayWrite(to)) return false;
  // The source is opened before the target, so a source that cannot be
  // read leaves the target alone.
  if (!input) input = OpenSource(invocation, from);
  if (!input) return false;
  std::unique_ptr<FileWriter> output;
  if (into != nullptr && !there) {
    output = into->host->WriteFile(name, WriteMode::kNew, error);
    if (!output) invocation.Say(Msg::kAccessDenied);
  } else {
    output = OpenTarget(invocation, to, WriteMode::kReplace, there);
  }
  if (!output || !CopyBytes(invocation, *input, *output, from, to)) return false;
  if (text_target && !EndText(invocation, *output, from)) return false;
  if (time) output->KeepTime(*time);
  return CommitTarget(invocation, *output, to);
}

}  // namespace vk::dos
