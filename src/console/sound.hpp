#pragma once

// Contract for the sound service. The sound/graphics work owns this file and its
// implementation (sound.cpp); it may add members, but keeps these signatures,
// which the menu blanker and the clock screen call.

#include <cstddef>
#include <deque>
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
  // Entries arrive in order, each starting when the previous one ends (or, after
  // the queue ran dry, at the time it is queued).
  virtual void Play(const SoundEntry& entry) = 0;
};

// The sound queue and the music state of the whole run. The queue is kept as
// the end times of the entries not yet finished, so every wait ("until all has
// sounded", "while the queue is full") is a deadline on the monotonic clock.
class SoundService {
 public:
  SoundService(HostClock& clock, AudioSink& sink);

  static constexpr std::size_t kQueueCapacity = 38;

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

  enum class Articulation { kNormal, kLegato, kStaccato };
  struct MusicState {
    int tempo = 120;  // quarter notes per minute, 32-255
    int length = 4;   // default note length, 1-64
    int octave = 4;   // 0-6
    Articulation articulation = Articulation::kNormal;
    bool background = false;
  };
  const MusicState& Music() const { return music_; }
  // Entries queued and not yet finished at this moment.
  std::size_t QueuedEntries();

  // The frequency of semitone `semitone` (0 = C ... 11 = B) in `octave` 0-6.
  static double NoteFrequency(int octave, int semitone);

 private:
  class Reader;
  bool Queue(double frequency_hz, Duration duration);
  bool QueueNote(double frequency_hz, double seconds);
  bool WaitForRoom();
  bool WaitUntilSilent();
  bool WaitUntil(Duration deadline);
  void DropFinished();
  bool RunCommand(Reader& reader);
  bool RunModeCommand(Reader& reader);
  bool RunNoteLetter(char letter, Reader& reader);
  bool RunNoteNumber(Reader& reader);
  bool RunPause(Reader& reader);
  double LengthSeconds(int length, int dots) const;

  HostClock& clock_;
  AudioSink& sink_;
  Waiter waiter_;
  MusicState music_;
  std::deque<Duration> queued_ends_;  // end times, in queue order
  Duration last_end_{0};
};

}  // namespace vk
