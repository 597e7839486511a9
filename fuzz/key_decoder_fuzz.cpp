// The key decoder on any bytes: cut into reads and pauses as the input's
// first bytes choose, every key it gives is a key text of the PC keyboard,
// every step takes at most the bytes it was given, and a pause settles what
// it holds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/key_table.hpp"
#include "platform/terminal/key_decoder.hpp"
#include "platform/terminal/terminfo.hpp"

namespace {

// Key strings of terminals that differ from xterm, so they are fuzzed too.
const vk::KeyStrings& Strings() {
  static const vk::KeyStrings strings = [] {
    vk::Terminfo terminfo;
    terminfo.strings = {{"kf1", "\x1b[[A"},   {"kf5", "\x1b[[E"},  {"kcbt", "\x1b\t"},
                        {"kIC", "\x1b[2$"},   {"kLFT", "\x1b[d"},  {"kUP5", "\x1bOa"},
                        {"kf13", "\x1b[25~"}, {"khome", "\x1b[1~"}};
    return vk::KeyStrings(terminfo);
  }();
  return strings;
}

void Check(bool holds) {
  if (!holds) std::abort();
}

void CheckKey(const std::string& key) {
  const bool character = key.size() == 1 && key[0] != '\0';
  Check(character || (key.size() == 2 && key[0] == '\0' && vk::FindKeyPress(key)));
}

// Every step of the pure function, in every mode: within bounds, and
// progress whenever the input has paused.
void CheckSteps(std::string_view bytes) {
  for (vk::DecodeMode mode : {vk::DecodeMode::kKeys, vk::DecodeMode::kPaste,
                              vk::DecodeMode::kSkipSequence, vk::DecodeMode::kSkipString}) {
    std::string_view rest = bytes;
    vk::DecodeMode current = mode;
    while (!rest.empty()) {
      const vk::DecodeStep step = vk::DecodeFirstKey(rest, current, Strings(), /*at_end=*/true);
      Check(step.length <= rest.size());
      Check(step.length > 0 || step.mode != current);
      if (!step.key.empty()) CheckKey(step.key);
      rest.remove_prefix(step.length);
      current = step.mode;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t cuts = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  CheckSteps(bytes);

  vk::KeyDecoder decoder{vk::KeyStrings(Strings())};
  std::size_t at = 0;
  for (unsigned piece = 0; at < bytes.size(); ++piece) {
    // Reads of 1 to 16 bytes; after some of them, a pause.
    const std::size_t length = 1 + ((cuts >> (piece % 4)) + piece) % 16;
    decoder.Push(bytes.substr(at, length));
    at += length;
    const bool pause = ((cuts >> (piece % 8)) & 1) != 0;
    while (auto key = decoder.Next(pause)) CheckKey(*key);
  }
  while (auto key = decoder.Next(/*force=*/true)) CheckKey(*key);
  Check(!decoder.Incomplete());
  return 0;
}
