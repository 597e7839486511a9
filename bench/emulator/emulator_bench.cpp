// Bytes per second of a child's output through the emulated terminal into the
// console, read by read as the command run reads its pseudo-terminal, with
// the screen shown after every read or every 16 (the argument). Each kind of
// output is measured on the shortened path the program uses and on the
// emulator handed every byte.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "console/console.hpp"
#include "console/host.hpp"
#include "platform/interpreter/terminal_screen.hpp"

namespace {

class StillClock : public vk::HostClock {
 public:
  vk::LocalTime Now() override { return {1996, 3, 7, 10, 0, 0, 0}; }
  vk::Duration Monotonic() override { return vk::Duration::zero(); }
  void SleepFor(vk::Duration) override {}
};

class NullDisplay : public vk::Display {
 public:
  void Present(const vk::Screen&) override {}
  void Bell() override {}
};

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

const std::string& NumbersOutput() {
  static const std::string output = Numbers();
  return output;
}
const std::string& ProseOutput() {
  static const std::string output = Prose();
  return output;
}
const std::string& ListingOutput() {
  static const std::string output = ColouredListing();
  return output;
}

constexpr auto kShortened = vk::TerminalScreen::Emulation::kShortened;
constexpr auto kUnchanged = vk::TerminalScreen::Emulation::kUnchanged;

void BM_Seq(benchmark::State& s) {
  Run(s, NumbersOutput(), kShortened);
}
void BM_SeqUnshortened(benchmark::State& s) {
  Run(s, NumbersOutput(), kUnchanged);
}
void BM_CatText(benchmark::State& s) {
  Run(s, ProseOutput(), kShortened);
}
void BM_CatTextUnshortened(benchmark::State& s) {
  Run(s, ProseOutput(), kUnchanged);
}
void BM_ColouredListing(benchmark::State& s) {
  Run(s, ListingOutput(), kShortened);
}
void BM_ColouredListingUnshortened(benchmark::State& s) {
  Run(s, ListingOutput(), kUnchanged);
}

BENCHMARK(BM_Seq)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeqUnshortened)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatText)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatTextUnshortened)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColouredListing)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColouredListingUnshortened)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
