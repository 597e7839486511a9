// Time per menu key on the model console, and how many cells each key changes
// (what a diffing terminal renderer would have to send).
#include <benchmark/benchmark.h>

#include <string>

#include "app/catalogue.hpp"
#include "app/menu_engine.hpp"
#include "app/settings.hpp"
#include "bench/support/bench_host.hpp"
#include "console/console.hpp"
#include "console/keys.hpp"

namespace {

using vk::bench::NullDisplay;
using vk::bench::StillClock;

// `count` copies of one key, then Esc. Each read is one pass of the menu's
// wait loop, so the screen is compared with the one of the previous read.
class KeyStream : public vk::KeySource {
 public:
  KeyStream(std::string key, int count) : key_(std::move(key)), count_(count) {}
  void Restart(const vk::Console* console) {
    console_ = console;
    left_ = count_;
    first_ = true;
  }
  std::string ReadKey(vk::Duration) override {
    const vk::Screen& now = console_->GetScreen();
    if (!first_) {
      for (std::size_t k = 0; k < now.cells.size(); ++k)
        changed_cells += now.cells[k] != seen_.cells[k];
      ++counted_keys;
    }
    first_ = false;
    seen_ = now;
    if (left_ == 0) return std::string(1, vk::kEsc);
    --left_;
    return key_;
  }
  long changed_cells = 0;
  long counted_keys = 0;

 private:
  std::string key_;
  int count_;
  int left_ = 0;
  bool first_ = true;
  const vk::Console* console_ = nullptr;
  vk::Screen seen_;
};

constexpr int kKeysPerRun = 500;

void MenuKeys(benchmark::State& state, std::string key, int keys_per_run) {
  StillClock clock;
  NullDisplay display;
  KeyStream keys(std::move(key), keys_per_run);
  vk::Console console(keys, display, clock);
  const vk::MenuCatalogue catalogue = vk::FillCatalogue();
  const vk::MenuSettings settings;
  const vk::ToneFn tone = [](double, double) {};
  for (auto _ : state) {
    keys.Restart(&console);
    benchmark::DoNotOptimize(vk::RunMenu(console, tone, catalogue, settings, vk::kTopLineMessage));
  }
  state.SetItemsProcessed(state.iterations() * keys_per_run);
  if (keys.counted_keys > 0) {
    state.counters["cells_per_key"] =
        static_cast<double>(keys.changed_cells) / static_cast<double>(keys.counted_keys);
  }
}

void BM_MenuDown(benchmark::State& state) {
  MenuKeys(state, vk::ExtendedKey(vk::scan::kDown), kKeysPerRun);
}
void BM_MenuRight(benchmark::State& state) {
  MenuKeys(state, vk::ExtendedKey(vk::scan::kRight), kKeysPerRun);
}
// The full paint of one call, ended by Esc at once.
void BM_MenuFullPaint(benchmark::State& state) {
  MenuKeys(state, "", 0);
}

BENCHMARK(BM_MenuDown);
BENCHMARK(BM_MenuRight);
BENCHMARK(BM_MenuFullPaint);

}  // namespace

BENCHMARK_MAIN();
