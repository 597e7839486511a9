// The music-string interpreter on any text, on a clock that moves only when
// the program waits: the text is cut into several strings (the music state
// lives on between them), and a waiter may abandon the rest of a string as
// the clock screen's key does. Every entry is a note of the scale or a
// silence of a length the notation can give, entries follow one another
// without overlap, the queue never holds more than its capacity, the state
// stays in its ranges, and a string played in the foreground has sounded
// when it returns.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/sound.hpp"
#include "fuzz_support.hpp"

namespace {

using vk::fuzz::Check;

// The lowest and highest notes, and the longest entry: a whole note at the
// slowest tempo with many dots is just under 2 * 240 / 32 seconds.
const double kLowestHz = vk::SoundService::NoteFrequency(0, 0);
const double kHighestHz = vk::SoundService::NoteFrequency(6, 11);
constexpr vk::Duration kLongest = std::chrono::seconds(15);

void CheckEntries(const vk::fuzz::RecordingSink& sink) {
  vk::Duration end{0};
  for (const vk::SoundEntry& e : sink.entries) {
    Check(e.frequency_hz == 0 || (e.frequency_hz >= kLowestHz && e.frequency_hz <= kHighestHz));
    Check(e.duration > vk::Duration::zero() && e.duration <= kLongest);
    Check(e.start >= end);
    end = e.start + e.duration;
  }
}

void CheckState(const vk::SoundService::MusicState& music) {
  Check(music.tempo >= 32 && music.tempo <= 255);
  Check(music.length >= 1 && music.length <= 64);
  Check(music.octave >= 0 && music.octave <= 6);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte: after how many waits the waiter abandons a string (0:
  // never).
  const unsigned abandon_after = data[0] % 8;
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  vk::fuzz::Clock clock;
  vk::fuzz::RecordingSink sink;
  vk::SoundService sound(clock, sink);
  unsigned waits = 0;
  sound.SetWaiter([&](vk::Duration deadline) {
    const vk::Duration now = clock.Monotonic();
    if (deadline > now) clock.SleepFor(deadline - now);
    return abandon_after != 0 && ++waits % abandon_after == 0;
  });

  while (!text.empty()) {
    const std::size_t cut = text.find('|');
    const std::string_view piece = text.substr(0, cut);
    text.remove_prefix(cut == std::string_view::npos ? text.size() : cut + 1);
    const bool finished = sound.PlayMusic(piece);
    Check(sound.QueuedEntries() <= vk::SoundService::kQueueCapacity);
    CheckState(sound.Music());
    // A string that ran to its end in the foreground has sounded whole.
    if (finished && !sound.Music().background && !sink.entries.empty()) {
      const vk::SoundEntry& last = sink.entries.back();
      Check(clock.Monotonic() >= last.start + last.duration);
    }
  }
  CheckEntries(sink);
  return 0;
}
