#pragma once

// Host stand-ins the benchmarks share: a clock that stands at one moment and
// never sleeps, and a display that shows nothing, so a benchmark measures
// the program's own work.

#include "console/host.hpp"

namespace vk::bench {

class StillClock : public HostClock {
 public:
  LocalTime Now() override { return {1996, 3, 7, 10, 0, 0, 0}; }
  Duration Monotonic() override { return Duration::zero(); }
  void SleepFor(Duration) override {}
};

class NullDisplay : public Display {
 public:
  void Present(const Screen&) override {}
  void Bell() override {}
};

}  // namespace vk::bench
