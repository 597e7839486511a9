#include "dos/stage_streams.hpp"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "console/cp437.hpp"
#include "dos/directory_entries.hpp"
#include "dos/file_copy.hpp"
#include "dos/file_specs.hpp"
#include "dos/messages.hpp"
#include "dos/output.hpp"
#include "dos/text.hpp"
#include "dos/wildcards.hpp"

namespace vk::dos {

namespace fs = std::filesystem;

namespace {

// The host path of the plain file `typed` names: the entry of that name in
// its directory (the exact spelling, else as the layer matches names), or a
// new name there; nullopt when it cannot name a plain file.
std::optional<fs::path> PlainFilePath(const Drives& drives, std::string_view typed) {
  std::string_view directory_part, name_part;
  Drives::SplitLast(typed, directory_part, name_part);
  if (HasWildcards(name_part) || !IsValidNewName(name_part)) return std::nullopt;
  Msg failure{};
  const auto directory = drives.Resolve(directory_part, failure);
  if (!directory || !directory->exists) return std::nullopt;
  const fs::path host_directory = drives.HostPath(directory->path);
  std::error_code error;
  if (!fs::is_directory(host_directory, error)) return std::nullopt;
  const std::vector<DirEntry> entries = drives.ReadEntries(host_directory, error);
  const DirEntry* existing = FindEntry(entries, name_part);
  if (existing != nullptr && existing->IsDirectory()) return std::nullopt;
  return host_directory / (existing != nullptr ? existing->host_name : Cp437ToHostText(name_part));
}

// Cuts bytes into the lines ForEachLine hands on. The usual line, whole in
// one read and no longer than `longest`, is handed on as it stands; one
// split across reads, or longer, gathers in `pending`, in pieces of at most
// `longest`.
class LineCutter {
 public:
  LineCutter(std::size_t longest, const std::function<void(std::string_view line)>& line)
      : longest_(longest), line_(line) {}

  void Feed(std::string_view bytes) {
    while (!bytes.empty()) {
      const std::size_t feed = bytes.find('\n');
      std::string_view piece = bytes.substr(0, feed);
      bytes.remove_prefix(feed == std::string_view::npos ? bytes.size() : feed + 1);
      if (pending_.empty() && feed != std::string_view::npos && piece.size() <= longest_) {
        if (piece.ends_with('\r')) piece.remove_suffix(1);
        line_(piece);
      } else {
        Gather(piece, feed != std::string_view::npos);
      }
    }
  }

  // The input has ended: a last line without a line end is handed on.
  void Finish() {
    if (!pending_.empty()) EndLine();
  }

 private:
  void Gather(std::string_view piece, bool ended) {
    while (pending_.size() + piece.size() > longest_) {
      const std::size_t taken = longest_ - pending_.size();
      pending_ += piece.substr(0, taken);
      piece.remove_prefix(taken);
      line_(pending_);
      pending_.clear();
    }
    pending_ += piece;
    if (ended) EndLine();
  }

  void EndLine() {
    if (!pending_.empty() && pending_.back() == '\r') pending_.pop_back();
    line_(pending_);
    pending_.clear();
  }

  std::size_t longest_;
  const std::function<void(std::string_view line)>& line_;
  std::string pending_;  // the line so far; never longer than `longest_`
};

}  // namespace

std::optional<RedirectedOutput> OpenRedirectedOutput(const Drives& drives, DosHost& host,
                                                     const Redirection& redirection,
                                                     Output& console) {
  if (const auto device = DeviceNamed(redirection.target))
    return RedirectedOutput{WriteDevice(*device, console), DeviceFault(*device, true)};
  const std::optional<fs::path> path = PlainFilePath(drives, redirection.target);
  std::error_code error;
  std::unique_ptr<FileWriter> writer;
  if (path && !IsReadOnlyFile(*path))
    writer =
        host.WriteFile(*path, redirection.append ? WriteMode::kAppend : WriteMode::kReplace, error);
  if (!writer) {
    console.Line(Message(Msg::kFileCreationError));
    return std::nullopt;
  }
  return RedirectedOutput{std::move(writer),
                          Message(Msg::kWriteFault, {Upper(redirection.target)})};
}

bool ForEachLine(HostFile& input, std::size_t longest,
                 const std::function<void(std::string_view line)>& line) {
  constexpr std::size_t kChunk = std::size_t{64} * 1024;
  std::vector<char> buffer(kChunk);
  LineCutter cutter(longest, line);
  while (true) {
    const std::ptrdiff_t got = input.Read(buffer);
    if (got < 0) return false;
    std::string_view bytes(buffer.data(), static_cast<std::size_t>(got));
    const std::size_t ctrl_z = bytes.find('\x1a');
    cutter.Feed(bytes.substr(0, ctrl_z));
    if (got == 0 || ctrl_z != std::string_view::npos) break;
  }
  cutter.Finish();
  return true;
}

std::unique_ptr<HostFile> OpenRedirectedInput(const Drives& drives, DosHost& host,
                                              std::string_view typed, Output& console) {
  if (const auto device = DeviceNamed(typed)) return ReadDevice(*device, console);
  const std::optional<fs::path> path = PlainFilePath(drives, typed);
  std::unique_ptr<HostFile> input;
  if (path) input = OpenPlainFile(host, *path, FileOpen::kRead);
  if (!input) console.Line(Message(Msg::kFileNotFound));
  return input;
}

}  // namespace vk::dos
