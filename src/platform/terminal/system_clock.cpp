#include "platform/terminal/system_clock.hpp"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace vk {

LocalTime SystemClock::Now() {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  auto since_second = now - std::chrono::system_clock::from_time_t(seconds);
  int millisecond =
      static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(since_second).count());
  return LocalTime{local.tm_year + 1900,
                   local.tm_mon + 1,
                   local.tm_mday,
                   local.tm_hour,
                   local.tm_min,
                   local.tm_sec,
                   std::clamp(millisecond, 0, 999)};
}

Duration SystemClock::Monotonic() {
  return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now().time_since_epoch());
}

void SystemClock::SleepFor(Duration duration) {
  if (duration > Duration::zero()) std::this_thread::sleep_for(duration);
}

}  // namespace vk
