#include "platform/terminal/system_clock.hpp"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace vk {

LocalTime LocalTimeAt(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return LocalTime{};
  return LocalTime{local.tm_year + 1900,
                   local.tm_mon + 1,
                   local.tm_mday,
                   local.tm_hour,
                   local.tm_min,
                   local.tm_sec,
                   0};
}

LocalTime SystemClock::Now() {
  const auto now = std::chrono::system_clock::now();
  LocalTime local = LocalTimeAt(now);
  const auto since_second =
      now - std::chrono::system_clock::from_time_t(std::chrono::system_clock::to_time_t(now));
  const int millisecond =
      static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(since_second).count());
  local.millisecond = std::clamp(millisecond, 0, 999);
  return local;
}

Duration SystemClock::Monotonic() {
  return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now().time_since_epoch());
}

void SystemClock::SleepFor(Duration duration) {
  if (duration > Duration::zero()) std::this_thread::sleep_for(duration);
}

}  // namespace vk
