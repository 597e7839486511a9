#pragma once

// Contract for the sound service. The sound/graphics work owns this file and its
// implementation (sound.cpp); it may add members, but keeps these signatures,
// which the menu blanker and the clock screen call.

#include <functional>
#include <string_view>

#include "console/host.hpp"

namespace vk {

// One scheduled piece of sound on the monotonic clock; frequency 0 is silence.
struct SoundEntry {
  double frequency_hz = 0;
  Duration start{0};
  Duration duration{0};
};

class AudioSink {
 public:
  virtual ~AudioSink() = default;
  // Entries arrive in order, each starting when the previous one ends.
  virtual void Play(const SoundEntry& entry) = 0;
};

class SoundService {
 public:
  SoundService(HostClock& clock, AudioSink& sink);

  // A tone of `ticks` clock ticks of 1/18.2 s.
  void PlayTone(double frequency_hz, double ticks);
  // Returns false when the waiter asked to stop before all of `text` was queued.
  bool PlayMusic(std::string_view text);

  // Every wait of PlayTone/PlayMusic goes through the waiter: it sleeps until the
  // monotonic `deadline` and returns true to abandon the rest of the request
  // (the clock screen leaves on a key, during a chime too). The default sleeps
  // on the host clock and never abandons.
  using Waiter = std::function<bool(Duration deadline)>;
  void SetWaiter(Waiter waiter);

 private:
  struct Impl;
  HostClock& clock_;
  AudioSink& sink_;
  Waiter waiter_;
};

}  // namespace vk
