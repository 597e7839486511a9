#pragma once

#include <chrono>

#include "console/host.hpp"

namespace vk {

// The host's local wall time at `when`, to the second; the default LocalTime
// when the host cannot convert it.
LocalTime LocalTimeAt(std::chrono::system_clock::time_point when);

// The host's clocks: local wall time, and steady time for pauses and sound.
class SystemClock : public HostClock {
 public:
  LocalTime Now() override;
  Duration Monotonic() override;
  void SleepFor(Duration duration) override;
};

}  // namespace vk
