// TYPE and MORE: a text file shown line by line, MORE a page at a time.

#include <array>
#include <cstdint>
#include <filesystem>

#include "console/console.hpp"
#include "dos/commands.hpp"
#include "dos/devices.hpp"
#include "dos/dos_host.hpp"
#include "dos/file_specs.hpp"
#include "dos/invocation.hpp"
#include "dos/session.hpp"
#include "dos/text_decoder.hpp"
#include "dos/wildcards.hpp"

namespace vk::dos {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kReadChunk = std::size_t{64} * 1024;

// The file (or device) a word names, opened; nullptr after the message when
// it cannot be read.
std::unique_ptr<HostFile> OpenNamed(Invocation& invocation, const Word& word) {
  if (const auto device = DeviceNamed(word.text)) {
    if (device->kind != DeviceKind::kPort) return ReadDevice(*device, invocation.out);
    invocation.out.Line(DeviceFault(*device, false));
    return nullptr;
  }
  const Drives& drives = invocation.session.drives;
  Msg failure{};
  const auto resolved = HasWildcards(word.text) ? std::nullopt : drives.Resolve(word.text, failure);
  if (!resolved || !resolved->exists) {
    failure = resolved ? Msg::kFileNotFoundNamed : PathFailure(failure, Msg::kFileNotFoundNamed);
    invocation.Say(failure, {word.text});
    return nullptr;
  }
  auto file = OpenPlainFile(invocation.host, drives.HostPath(resolved->path), FileOpen::kRead);
  if (!file) invocation.Say(Msg::kAccessDenied);
  return file;
}

// Shows the text `input` holds on the console, or copies its bytes to where
// the output goes, up to a Ctrl-Z; false after "Read fault - NAME" when it
// cannot be read.
bool ShowText(Invocation& invocation, HostFile& input, std::string_view name) {
  Output& out = invocation.out;
  TextDecoder decoder(static_cast<std::size_t>(invocation.console.TextWidth()),
                      [&out](std::string_view line) { out.Line(line); });
  std::array<char, kReadChunk> buffer;
  while (true) {
    const std::ptrdiff_t got = input.Read(buffer);
    if (got < 0) {
      invocation.Say(Msg::kReadFault, {name});
      return false;
    }
    std::string_view bytes(buffer.data(), static_cast<std::size_t>(got));
    if (got == 0) break;
    if (out.ToConsole()) {
      if (!decoder.Feed(bytes)) break;
      continue;
    }
    const std::size_t end = bytes.find('\x1a');
    out.Bytes(bytes.substr(0, end));
    if (end != std::string_view::npos) break;
  }
  if (out.ToConsole()) decoder.Finish();
  return true;
}

bool ShowWord(Invocation& invocation, const Word& word) {
  const auto input = OpenNamed(invocation, word);
  return input && ShowText(invocation, *input, word.text);
}

}  // namespace

void RunType(Invocation& invocation) {
  if (!invocation.OnlySwitches({}) || !invocation.WordCount(1, 1)) return;
  ShowWord(invocation, invocation.args.words.front());
}

void RunMore(Invocation& invocation) {
  if (!invocation.OnlySwitches({})) return;
  invocation.out.Page(Paging::kMore);
  // With no file named, what comes through a pipe or "<"; with nothing to
  // read, nothing to wait for.
  if (invocation.args.words.empty()) {
    if (HostFile* input = invocation.out.Input()) ShowText(invocation, *input, "MORE");
    return;
  }
  for (const Word& word : invocation.args.words) {
    if (!ShowWord(invocation, word)) return;
  }
}

}  // namespace vk::dos
