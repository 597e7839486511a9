// Time from starting the binary in a pseudo-terminal until its first picture
// stands complete on the emulated screen, fork and exec included. A full
// paint sets the colours of every cell, row by row, so the picture is
// complete once the last cell has colours of the program's choosing.

#include <benchmark/benchmark.h>

#include <chrono>

#include "e2e/harness.hpp"

namespace vk {
namespace {

void BM_StartToFirstPaint(benchmark::State& state) {
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    e2e::Program program;
    if (!program.WaitUntil([](const e2e::VirtualTerminal& screen) {
          return !screen.Cell(screen.Rows(), screen.Columns()).background.is_default;
        })) {
      state.SkipWithError("no first picture");
      break;
    }
    auto elapsed = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
    state.PauseTiming();
    program.Type(e2e::keys::kEsc);
    program.WaitForExit();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartToFirstPaint)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vk
