// How long the DOS layer takes to put the first page of a long output on the
// console: DIR /P of a directory of 10,000 files, DIR /P /S of a tree of
// 50,000 files, and TYPE of a 10 MB text file through MORE. The time runs
// from the command line to the pager's first wait for a key; the key it then
// gets is Ctrl-C, which ends the command. Runs on this host's file system
// (under the temporary directory) through the real host seam.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "bench/support/bench_host.hpp"
#include "console/console.hpp"
#include "dos/dos_layer.hpp"
#include "platform/dos/host_dos.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class SteadyClock : public vk::HostClock {
 public:
  vk::LocalTime Now() override { return {1996, 3, 7, 10, 0, 0, 0}; }
  vk::Duration Monotonic() override {
    return std::chrono::duration_cast<vk::Duration>(Clock::now().time_since_epoch());
  }
  void SleepFor(vk::Duration) override {}
};

using vk::bench::NullDisplay;

// No key until the program waits for one: then the time is noted and Ctrl-C
// stops the command.
class FirstPageKeys : public vk::KeySource {
 public:
  std::string ReadKey(vk::Duration timeout) override {
    if (timeout >= vk::Duration::zero()) return {};
    if (!first_wait) first_wait = Clock::now();
    return "\x03";
  }
  std::optional<Clock::time_point> first_wait;
};

fs::path Scratch() {
  return fs::temp_directory_path() / ("vk-dos-bench-" + std::to_string(getpid()));
}

std::string DosForm(const fs::path& path) {
  std::string form = "C:";
  for (const fs::path& part : fs::canonical(path).relative_path()) form += "\\" + part.string();
  return form;
}

void MakeFiles(const fs::path& directory, int count, const char* format) {
  fs::create_directories(directory);
  char name[64];
  for (int i = 1; i <= count; ++i) {
    std::snprintf(name, sizeof name, format, i);
    std::ofstream(directory / name) << i;
  }
}

// The scratch files, made once for all the runs.
const fs::path& Files() {
  static const fs::path root = [] {
    const fs::path scratch = Scratch();
    fs::remove_all(scratch);
    MakeFiles(scratch / "flat", 10000, "file%05d.txt");
    for (int d = 1; d <= 50; ++d) {  // 50 directories of 1,000 files, 5 to a parent
      char branch[32];
      std::snprintf(branch, sizeof branch, "branch%02d/leaf%02d", (d - 1) / 5 + 1, d);
      MakeFiles(scratch / "tree" / branch, 1000, "entry%04d.dat");
    }
    std::ofstream big(scratch / "big.txt", std::ios::binary);
    const std::string line = "The quick brown fox jumps over the lazy dog, again and again.\n";
    for (std::size_t written = 0; written < 10 * 1024 * 1024; written += line.size()) big << line;
    return scratch;
  }();
  return root;
}

// Runs `line` once per iteration and counts the time to the first page.
void FirstPage(benchmark::State& state, const std::string& line) {
  vk::HostDos host;
  SteadyClock clock;
  NullDisplay display;
  vk::DosCommandLayer layer(host);
  for (auto _ : state) {
    FirstPageKeys keys;
    vk::Console console(keys, display, clock);
    const auto start = Clock::now();
    layer.Run(line, console);
    if (!keys.first_wait) {
      state.SkipWithError("the output never reached a page break");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(*keys.first_wait - start).count());
  }
}

void BM_DirOf10000Files(benchmark::State& state) {
  FirstPage(state, "Dir /P /O:N " + DosForm(Files() / "flat"));
}

void BM_DirSubdirectoriesOf50000Files(benchmark::State& state) {
  FirstPage(state, "Dir /P /S " + DosForm(Files() / "tree"));
}

void BM_Type10MegabytesThroughMore(benchmark::State& state) {
  FirstPage(state, "type " + DosForm(Files() / "big.txt") + " | more");
}

// The whole of DIR /S of the tree, every page: how long the walk itself takes.
void BM_DirSubdirectoriesWhole(benchmark::State& state) {
  vk::HostDos host;
  SteadyClock clock;
  NullDisplay display;
  vk::DosCommandLayer layer(host);
  const std::string line = "Dir /S /B " + DosForm(Files() / "tree");
  for (auto _ : state) {
    FirstPageKeys keys;
    vk::Console console(keys, display, clock);
    layer.Run(line, console);
  }
}

BENCHMARK(BM_DirOf10000Files)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirSubdirectoriesOf50000Files)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Type10MegabytesThroughMore)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirSubdirectoriesWhole)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Files();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code error;
  fs::remove_all(Scratch(), error);
  return 0;
}
