// The window's own figures, run on whatever display SDL finds (Xvfb in
// measure_window.py, or SDL_VIDEODRIVER=offscreen): the time from opening the
// window to its first picture, and the frames drawn, presents and CPU per
// second while the large clock runs.
//
// Usage: vk_window_bench [clock-seconds]

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console.hpp"
#include "console/keys.hpp"
#include "console/sound.hpp"
#include "platform/audio/audio_output.hpp"
#include "platform/terminal/system_clock.hpp"
#include "platform/window/sdl_window.hpp"
#include "tools/tools.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The window's keys, and Esc once `until` has come.
class EscAt : public vk::KeySource {
 public:
  EscAt(vk::KeySource& keys, Clock::time_point until) : keys_(keys), until_(until) {}
  std::string ReadKey(vk::Duration timeout) override {
    const auto left = until_ - Clock::now();
    if (left <= Clock::duration::zero()) return std::string(1, vk::kEsc);
    if (timeout < vk::Duration::zero() || timeout > left)
      timeout = std::chrono::duration_cast<vk::Duration>(left);
    return keys_.ReadKey(timeout);
  }

 private:
  vk::KeySource& keys_;
  Clock::time_point until_;
};

// Counts what the console hands the window.
class CountingDisplay : public vk::Display {
 public:
  explicit CountingDisplay(vk::Display& display) : display_(display) {}
  void Present(const vk::Screen& screen) override {
    ++presents;
    display_.Present(screen);
  }
  void Bell() override { display_.Bell(); }
  int presents = 0;

 private:
  vk::Display& display_;
};

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  const auto opening = Clock::now();
  vk::SdlWindow window;
  vk::SystemClock clock;
  CountingDisplay display(window);
  EscAt keys(window, Clock::now() + std::chrono::seconds(seconds));
  vk::Console console(keys, display, clock);
  console.ClearScreen();
  console.Flush();
  const std::chrono::duration<double, std::milli> first = Clock::now() - opening;
  std::printf("window opened to first picture: %.1f ms\n", first.count());

  vk::SilentAudioSink sink;
  vk::SoundService sound(clock, sink);
  const int frames_before = window.FramesDrawn();
  const double cpu_before = CpuSeconds();
  const auto start = Clock::now();
  vk::ClockScreen(console, sound);
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("clock screen, %.1f s: %.2f frames drawn/s, %.2f presents/s, %.3f%% of a core\n",
              elapsed, (window.FramesDrawn() - frames_before) / elapsed, display.presents / elapsed,
              100 * (CpuSeconds() - cpu_before) / elapsed);
  return 0;
}
