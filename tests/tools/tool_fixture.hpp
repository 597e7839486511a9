#pragma once

// A console on fakes that also keeps what the screen showed: as it stood
// when each scripted key was handed over, and at every present.

#include <string>
#include <vector>

#include "console/console.hpp"
#include "support/fakes.hpp"

namespace vk::test {

// Every screen presented, with the monotonic time it was presented at.
class SnapshotDisplay : public Display {
 public:
  explicit SnapshotDisplay(HostClock& clock) : clock_(clock) {}
  void Present(const Screen& screen) override {
    shown.push_back(screen);
    times.push_back(clock_.Monotonic());
  }
  void Bell() override {}
  std::vector<Screen> shown;
  std::vector<Duration> times;

 private:
  HostClock& clock_;
};

struct ToolFixture {
  explicit ToolFixture(LocalTime start = {1996, 3, 7, 10, 0, 0, 0}) : clock(start) {
    keys.console = &console;
  }
  FakeClock clock;
  ScriptedKeys script{clock};
  ObservedKeys keys{script};
  SnapshotDisplay display{clock};
  Console console{keys, display, clock};

  // The screen as it stood when key `index` (from 0) was taken.
  const Screen& BeforeKey(std::size_t index) const { return keys.seen.at(index); }
  const Screen& Now() const { return console.GetScreen(); }
};

}  // namespace vk::test
