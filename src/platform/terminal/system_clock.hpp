#pragma once

#include "console/host.hpp"

namespace vk {

// The host's clocks: local wall time, and steady time for pauses and sound.
class SystemClock : public HostClock {
 public:
  LocalTime Now() override;
  Duration Monotonic() override;
  void SleepFor(Duration duration) override;
};

}  // namespace vk
