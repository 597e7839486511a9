#pragma once

// Host seams for the fuzz targets: a clock that moves only when the program
// waits, keys from a script, a display and an audio sink that keep nothing
// or record, and the check that stops a run on a broken promise.

#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "console/host.hpp"
#include "console/sound.hpp"

namespace vk::fuzz {

// A broken promise ends the run with a finding.
inline void Check(bool holds) {
  if (!holds) std::abort();
}

class Clock : public HostClock {
 public:
  LocalTime Now() override { return {}; }
  Duration Monotonic() override { return now_; }
  void SleepFor(Duration d) override {
    if (d > Duration::zero()) now_ += d;
  }

 private:
  Duration now_{0};
};

// The keys of a script, then `after` for ever: every read finds a key, so
// no wait of the program is left without one.
class ScriptKeys : public KeySource {
 public:
  explicit ScriptKeys(std::string after) : after_(std::move(after)) {}
  void Press(std::string key) { keys_.push_back(std::move(key)); }
  std::string ReadKey(Duration) override {
    if (keys_.empty()) return after_;
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
  }
  bool KeyPending() override { return true; }
  bool Empty() const { return keys_.empty(); }

 private:
  std::deque<std::string> keys_;
  std::string after_;
};

class NullDisplay : public Display {
 public:
  void Present(const Screen&) override {}
  void Bell() override {}
};

class RecordingSink : public AudioSink {
 public:
  void Play(const SoundEntry& entry) override { entries.push_back(entry); }
  std::vector<SoundEntry> entries;
};

}  // namespace vk::fuzz
