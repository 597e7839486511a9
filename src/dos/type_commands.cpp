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

// Shows the file a word names; false when it cannot be shown (the message
// is on the screen).
bool ShowFile(Invocation& invocation, const Word& word) {
  const auto file = OpenNamed(invocation, word);
  if (!file) return false;
  TextDecoder decoder(static_cast<std::size_t>(invocation.console.TextWidth()),
                      [&invocation](std::string_view line) { invocation.out.Line(line); });
  std::array<char, kReadChunk> buffer;
  while (true) {
    const std::ptrdiff_t got = file->Read(buffer);
    if (got < 0) {
      invocation.Say(Msg::kReadFault, {word.text});
      return false;
    }
    if (got == 0 || !decoder.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(got))))
      break;
  }
  decoder.Finish();
  return true;
}

}  // namespace

void RunType(Invocation& invocation) {
  if (!invocation.OnlySwitches({}) || !invocation.WordCount(1, 1)) return;
  ShowFile(invocation, invocation.args.words.front());
}

void RunMore(Invocation& invocation) {
  if (!invocation.OnlySwitches({}) || !invocation.WordCount(1, SIZE_MAX)) return;
  invocation.out.Page(Paging::kMore);
  for (const Word& word : invocation.args.words) {
    if (!ShowFile(invocation, word)) return;
  }
}

}  // namespace vk::dos
