// Runs the clock screen for a simulated hour on the fake clock and reports its
// work per simulated second: keyboard wakeups, screen presents, cells changed
// between presents, sound entries queued, and CPU time.

#include <benchmark/benchmark.h>

#include <chrono>

#include "console/console.hpp"
#include "console/sound.hpp"
#include "support/fakes.hpp"
#include "tools/tools.hpp"

namespace vk::test {
namespace {

class CountingKeys : public KeySource {
 public:
  explicit CountingKeys(ScriptedKeys& script) : script_(script) {}
  std::string ReadKey(Duration timeout) override {
    ++reads;
    if (timeout != Duration::zero()) ++sleeps;
    return script_.ReadKey(timeout);
  }
  long reads = 0;   // every look at the keyboard
  long sleeps = 0;  // the looks that sleep until a key or a deadline

 private:
  ScriptedKeys& script_;
};

class DiffingDisplay : public Display {
 public:
  void Present(const Screen& screen) override {
    ++presents;
    for (std::size_t i = 0; i < screen.cells.size(); ++i) {
      if (!(screen.cells[i] == last_.cells[i])) ++cells_changed;
    }
    last_ = screen;
  }
  void Bell() override {}
  long presents = 0;
  long cells_changed = 0;

 private:
  Screen last_;
};

constexpr double kSimulatedSeconds = 3600;

void ClockScreenHour(benchmark::State& state) {
  long reads = 0, sleeps = 0, presents = 0, cells = 0, sounds = 0;
  for (auto _ : state) {
    // 10:14:30 to 11:14:30: every chime of an hour, the full hour included.
    FakeClock clock({1996, 3, 7, 10, 14, 30, 0});
    ScriptedKeys script(clock);
    script.After(kSimulatedSeconds).Press("x");
    CountingKeys keys(script);
    DiffingDisplay display;
    Console console(keys, display, clock);
    RecordingSink sink;
    SoundService sound(clock, sink);
    ClockScreen(console, sound);
    reads += keys.reads;
    sleeps += keys.sleeps;
    presents += display.presents;
    cells += display.cells_changed;
    sounds += static_cast<long>(sink.entries.size());
  }
  const double seconds = kSimulatedSeconds * static_cast<double>(state.iterations());
  state.counters["key_reads_per_s"] = static_cast<double>(reads) / seconds;
  state.counters["sleeps_per_s"] = static_cast<double>(sleeps) / seconds;
  state.counters["presents_per_s"] = static_cast<double>(presents) / seconds;
  state.counters["cells_changed_per_s"] = static_cast<double>(cells) / seconds;
  state.counters["sound_entries_per_s"] = static_cast<double>(sounds) / seconds;
  state.counters["cpu_per_simulated_s"] =
      benchmark::Counter(seconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ClockScreenHour)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vk::test

BENCHMARK_MAIN();
