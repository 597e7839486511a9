#pragma once

// Sound output for the sound queue: a square wave through the host's audio
// device, or nothing at all.

#include <cstdint>
#include <memory>

#include "console/sound.hpp"

namespace vk {

struct SdlAudioFunctions;

// Drops every entry; the sound service keeps the timing on the clock all the same.
class SilentAudioSink : public AudioSink {
 public:
  void Play(const SoundEntry&) override {}
};

// Plays entries as a square wave on the default SDL2 audio device, opened on the
// first entry: only then is the SDL2 library (`library_name`) loaded, so a run
// without sound never maps it. Each entry lasts its duration to the sample;
// tones start and end on short ramps so they do not click. When the library or
// a device is missing, it stays silent and never fails nor blocks the program.
class SdlAudioSink : public AudioSink {
 public:
  explicit SdlAudioSink(int sample_rate_hz = 48000, const char* library_name = nullptr);
  ~SdlAudioSink() override;
  SdlAudioSink(const SdlAudioSink&) = delete;
  SdlAudioSink& operator=(const SdlAudioSink&) = delete;

  void Play(const SoundEntry& entry) override;

  // After the first Play: whether a device is open, and its sample rate.
  bool Opened() const { return device_ != 0; }
  int SampleRate() const { return sample_rate_hz_; }
  // Waits up to `limit` until the device has played all that was queued.
  void Drain(Duration limit);

 private:
  bool Open();
  void Queue(double frequency_hz, std::int64_t samples);

  int sample_rate_hz_;
  const char* library_name_;  // nullptr: the installed SDL2
  std::unique_ptr<SdlAudioFunctions> sdl_;
  std::uint32_t device_ = 0;
  bool tried_ = false;
  bool subsystem_up_ = false;
  double carry_samples_ = 0;  // fraction of a sample owed to the next entry
  Duration last_end_{0};
};

// The sink main() hands to the sound service: silent when `mute` is set,
// else the SDL2 device (itself silent when none opens).
std::unique_ptr<AudioSink> MakeAudioSink(bool mute);

}  // namespace vk
