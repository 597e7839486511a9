// Bytes per second of a child's output through the emulated terminal into the
// console, read by read as the command run reads its pseudo-terminal, with
// the screen shown after every read or every 16 (the argument). Each kind of
// output is measured on the shortened path the program uses and on the
// emulator handed every byte.
#include <benchmark/benchmark.h>

#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "bench/support/bench_host.hpp"
#include "console/console.hpp"
#include "console/host.hpp"
#include "platform/interpreter/terminal_screen.hpp"

namespace {

using vk::bench::NullDisplay;
using vk::bench::StillClock;

class NoKeys : public vk::KeySource {
 public:
  std::string ReadKey(vk::Duration) override { return {}; }
};

// What `seq 1 200000` writes.
std::string Numbers() {
  std::string out;
  for (int i = 1; i <= 200000; ++i) out += std::to_string(i) + "\r\n";
  return out;
}

// Prose in lines of 60 to 79 characters, like a text file given to `cat`.
std::string Prose() {
  const std::string words = "the quick brown fox jumps over the lazy dog while ";
  std::string out;
  for (int line = 0; out.size() < 5'000'000; ++line) {
    const std::size_t width = 60 + line % 20;
    std::string text;
    while (text.size() < width) text += words;
    out += text.substr(0, width) + "\r\n";
  }
  return out;
}

// A coloured listing: every name between colour changes, as `ls --color` writes.
std::string ColouredListing() {
  std::string out;
  for (int i = 0; out.size() < 2'000'000; ++i)
    out += "drwxr-xr-x  2 user user 4096 Jan  1 12:00 \x1b[01;34mdirectory" + std::to_string(i) +
           "\x1b[0m\r\n";
  return out;
}

void Run(benchmark::State& state, const std::string& output,
         vk::TerminalScreen::Emulation emulation) {
  NoKeys keys;
  NullDisplay display;
  StillClock clock;
  constexpr std::size_t kRead = 4096;
  const auto reads_per_present = static_cast<int>(state.range(0));
  for (auto _ : state) {
    vk::Console console(keys, display, clock);
    vk::TerminalScreen terminal(
        console, [](std::string_view) {}, emulation);
    int reads = 0;
    for (std::size_t at = 0; at < output.size(); at += kRead) {
      terminal.Feed(std::string_view(output).substr(at, kRead));
      if (++reads % reads_per_present == 0) terminal.Present();
    }
    terminal.Finish();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * output.size()));
}

// The kinds of output, each made once when first measured.
struct OutputKind {
  const char* name;
  std::string (*make)();
};
constexpr OutputKind kOutputs[] = {
    {"Seq", Numbers},
    {"CatText", Prose},
    {"ColouredListing", ColouredListing},
};

const bool kRegistered = [] {
  for (const OutputKind& kind : kOutputs) {
    for (const auto& [suffix, emulation] :
         {std::pair{"", vk::TerminalScreen::Emulation::kShortened},
          std::pair{"Unshortened", vk::TerminalScreen::Emulation::kUnchanged}}) {
      const std::string name = std::string("BM_") + kind.name + suffix;
      benchmark::RegisterBenchmark(name.c_str(),
                                   [&kind, emulation = emulation](benchmark::State& state) {
                                     static std::string cache[std::size(kOutputs)];
                                     std::string& output = cache[&kind - kOutputs];
                                     if (output.empty()) output = kind.make();
                                     Run(state, output, emulation);
                                   })
          ->Arg(1)
          ->Arg(16)
          ->Unit(benchmark::kMillisecond);
    }
  }
  return true;
}();

}  // namespace
