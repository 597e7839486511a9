#include "console/sound.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <utility>

namespace vk {
namespace {

constexpr double kTicksPerSecond = 18.2;
constexpr std::array<double, 12> kOctave6Hz = {4186, 4435, 4699, 4978, 5274, 5588,
                                               5920, 6272, 6645, 7040, 7459, 7902};
// Semitone of the note letters A to G within the octave that starts at C.
constexpr std::array<int, 7> kLetterSemitone = {9, 11, 0, 2, 4, 5, 7};

Duration Seconds(double seconds) {
  return Duration(std::llround(seconds * 1e9));
}

SoundService::Waiter SleepingWaiter(HostClock& clock) {
  return [&clock](Duration deadline) {
    const Duration now = clock.Monotonic();
    if (deadline > now) clock.SleepFor(deadline - now);
    return false;
  };
}

}  // namespace

// A reading position in a music string: blanks are skipped and letters read
// upper-cased, so "mb", "Mb" and "M B" read alike.
class SoundService::Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  std::optional<char> Peek() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    if (pos_ >= text_.size()) return std::nullopt;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text_[pos_])));
  }
  char Next() {
    const char c = *Peek();
    ++pos_;
    return c;
  }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++pos_;
    return true;
  }
  std::optional<int> Number() {
    std::optional<int> value;
    while (auto c = Peek()) {
      if (!std::isdigit(static_cast<unsigned char>(*c))) break;
      value = std::min(value.value_or(0) * 10 + (*c - '0'), 100000);
      ++pos_;
    }
    return value;
  }
  int Dots() {
    int dots = 0;
    while (Take('.')) ++dots;
    return dots;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

SoundService::SoundService(HostClock& clock, AudioSink& sink)
    : clock_(clock), sink_(sink), waiter_(SleepingWaiter(clock)) {}

void SoundService::SetWaiter(Waiter waiter) {
  waiter_ = waiter ? std::move(waiter) : SleepingWaiter(clock_);
}

double SoundService::NoteFrequency(int octave, int semitone) {
  return std::floor(kOctave6Hz[static_cast<std::size_t>(semitone)] / std::ldexp(1.0, 6 - octave) +
                    0.5);
}

std::size_t SoundService::QueuedEntries() {
  DropFinished();
  return queued_ends_.size();
}

void SoundService::PlayTone(double frequency_hz, double ticks) {
  if (!(ticks > 0)) return;
  if (!music_.background && !WaitUntilSilent()) return;
  Queue(frequency_hz, Seconds(ticks / kTicksPerSecond));
}

bool SoundService::PlayMusic(std::string_view text) {
  Reader reader(text);
  while (reader.Peek()) {
    if (!RunCommand(reader)) return false;
  }
  return music_.background || WaitUntilSilent();
}

// Pre: reader.Peek() has a character. Unknown characters and out-of-range values
// are skipped; the program's own strings never hold any.
bool SoundService::RunCommand(Reader& reader) {
  const char command = reader.Next();
  if (command >= 'A' && command <= 'G') return RunNoteLetter(command, reader);
  switch (command) {
    case 'M':
      return RunModeCommand(reader);
    case 'N':
      return RunNoteNumber(reader);
    case 'P':
      return RunPause(reader);
    case 'O':
      if (auto n = reader.Number(); n && *n <= 6) music_.octave = *n;
      return true;
    case '>':
      music_.octave = std::min(music_.octave + 1, 6);
      return true;
    case '<':
      music_.octave = std::max(music_.octave - 1, 0);
      return true;
    case 'T':
      if (auto n = reader.Number(); n && *n >= 32 && *n <= 255) music_.tempo = *n;
      return true;
    case 'L':
      if (auto n = reader.Number(); n && *n >= 1 && *n <= 64) music_.length = *n;
      return true;
    default:
      return true;
  }
}

// A note letter with an optional sharp (# or +) or flat (-), length and dots.
bool SoundService::RunNoteLetter(char letter, Reader& reader) {
  int semitone = kLetterSemitone[static_cast<std::size_t>(letter - 'A')];
  if (reader.Take('#') || reader.Take('+'))
    ++semitone;
  else if (reader.Take('-'))
    --semitone;
  const int octave_step = semitone < 0 ? -1 : semitone > 11 ? 1 : 0;
  const int octave = std::clamp(music_.octave + octave_step, 0, 6);
  const std::optional<int> length = reader.Number();
  const int dots = reader.Dots();
  const int n = length && *length >= 1 && *length <= 64 ? *length : music_.length;
  return QueueNote(NoteFrequency(octave, (semitone + 12) % 12), LengthSeconds(n, dots));
}

// N0 is a rest of the default length; N1-N84 are the notes from C of octave 0.
bool SoundService::RunNoteNumber(Reader& reader) {
  const std::optional<int> n = reader.Number();
  const int dots = reader.Dots();
  if (!n || *n > 84) return true;
  const double seconds = LengthSeconds(music_.length, dots);
  if (*n == 0) return Queue(0, Seconds(seconds));
  return QueueNote(NoteFrequency((*n - 1) / 12, (*n - 1) % 12), seconds);
}

// A pause is one silent entry whatever the articulation.
bool SoundService::RunPause(Reader& reader) {
  const std::optional<int> n = reader.Number();
  const int dots = reader.Dots();
  if (!n || *n < 1 || *n > 64) return true;
  return Queue(0, Seconds(LengthSeconds(*n, dots)));
}

bool SoundService::RunModeCommand(Reader& reader) {
  if (!reader.Peek()) return true;
  switch (reader.Next()) {
    case 'B':
      music_.background = true;
      break;
    case 'F':
      music_.background = false;
      break;
    case 'L':
      music_.articulation = Articulation::kLegato;
      break;
    case 'N':
      music_.articulation = Articulation::kNormal;
      break;
    case 'S':
      music_.articulation = Articulation::kStaccato;
      break;
    default:
      break;
  }
  return true;
}

// A note or pause of length n lasts 240 / (tempo * n) seconds; each dot adds
// half of what the previous one added.
double SoundService::LengthSeconds(int length, int dots) const {
  return 240.0 / (music_.tempo * length) * (2.0 - std::ldexp(1.0, -dots));
}

// A normal note sounds 7/8 of its length and a staccato one 3/4, the rest being
// a silent entry of its own; a legato note is one entry.
bool SoundService::QueueNote(double frequency_hz, double seconds) {
  const Duration whole = Seconds(seconds);
  if (music_.articulation == Articulation::kLegato) return Queue(frequency_hz, whole);
  const double part = music_.articulation == Articulation::kNormal ? 7.0 / 8.0 : 3.0 / 4.0;
  const Duration sounding = Seconds(seconds * part);
  return Queue(frequency_hz, sounding) && Queue(0, whole - sounding);
}

bool SoundService::Queue(double frequency_hz, Duration duration) {
  if (!WaitForRoom()) return false;
  const Duration start = std::max(clock_.Monotonic(), last_end_);
  sink_.Play({frequency_hz, start, duration});
  last_end_ = start + duration;
  queued_ends_.push_back(last_end_);
  return true;
}

bool SoundService::WaitForRoom() {
  while (QueuedEntries() >= kQueueCapacity) {
    if (WaitUntil(queued_ends_.front())) return false;
  }
  return true;
}

bool SoundService::WaitUntilSilent() {
  while (clock_.Monotonic() < last_end_) {
    if (WaitUntil(last_end_)) return false;
  }
  return true;
}

// True when the waiter abandons the request.
bool SoundService::WaitUntil(Duration deadline) {
  return waiter_(deadline);
}

void SoundService::DropFinished() {
  const Duration now = clock_.Monotonic();
  while (!queued_ends_.empty() && queued_ends_.front() <= now) queued_ends_.pop_front();
}

}  // namespace vk
