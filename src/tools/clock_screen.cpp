// The large 24-hour chiming clock: block digits redrawn only where they
// change, the date line, a tick every second and the quarter-hour chimes.
// It sleeps between seconds; any key leaves at once, during a chime too, and
// the digits and date keep up while a chime waits for room in the sound queue.

#include "tools/clock_screen.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <string>

#include "console/console.hpp"
#include "console/draw.hpp"
#include "console/sound.hpp"
#include "tools/screen_kit.hpp"
#include "tools/tools.hpp"

namespace vk {
namespace clock_face {
namespace {

// Row patterns of the digit glyphs, eight cells each.
enum Pattern { F, B, L, R, a, b, c };
constexpr std::array<const char*, 7> kPatternTexts = {
    "\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB",  // F
    "\xDB\xDB    \xDB\xDB",              // B
    "\xDB\xDB      ",                    // L
    "      \xDB\xDB",                    // R
    "  \xDB\xDB\xDB   ",                 // a
    "   \xDB\xDB   ",                    // b
    " \xDB\xDB\xDB\xDB\xDB\xDB ",        // c
};
constexpr std::array<std::array<Pattern, 7>, 10> kDigitGlyphs = {{
    {F, B, B, B, B, B, F},  // 0
    {a, b, b, b, b, b, c},  // 1
    {F, B, R, F, L, B, F},  // 2
    {F, B, R, F, R, B, F},  // 3
    {B, B, B, F, R, R, R},  // 4
    {F, L, L, F, R, B, F},  // 5
    {F, B, L, F, B, B, F},  // 6
    {F, B, R, R, R, R, R},  // 7
    {F, B, B, F, B, B, F},  // 8
    {F, B, B, F, R, B, F},  // 9
}};
constexpr std::array<const char*, 7> kColonGlyph = {"  ",       "  ", "\xDB\xDB", "  ",
                                                    "\xDB\xDB", "  ", "  "};

constexpr std::array<const char*, 12> kMonthNames = {
    "JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
    "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
constexpr std::array<const char*, 7> kWeekdayNames = {"MONDAY", "TUESDAY",  "WEDNESDAY", "THURSDAY",
                                                      "FRIDAY", "SATURDAY", "SUNDAY"};

void DrawGlyph(Console& console, int column, const std::array<const char*, 7>& rows) {
  for (int k = 0; k < kGlyphRows; ++k) {
    draw::PrintLineAt(console, kGlyphTop + k, column, rows[static_cast<std::size_t>(k)]);
  }
}

void DrawDigit(Console& console, int column, int digit) {
  std::array<const char*, 7> rows{};
  for (std::size_t k = 0; k < rows.size(); ++k) {
    rows[k] =
        kPatternTexts[static_cast<std::size_t>(kDigitGlyphs[static_cast<std::size_t>(digit)][k])];
  }
  DrawGlyph(console, column, rows);
}

// 1 = Monday ... 7 = Sunday, by the clock's own integer rule.
int Weekday(int year, int month, int day) {
  int y = year, m = month;
  if (m <= 2) {
    y -= 1;
    m += 12;
  }
  const int w = y / 4 + y / 400 + (3 * m + 3) / 5 - y / 100 + 2 * m + day + y + 2;
  int r = w % 7;
  if (r == 0 || r == 1) r += 7;
  return r - 1;
}

}  // namespace

Digits DigitsOf(const LocalTime& time) {
  return {time.hour / 10,   time.hour % 10,   time.minute / 10,
          time.minute % 10, time.second / 10, time.second % 10};
}

unsigned DrawChangedDigits(Console& console, Digits& drawn, const Digits& digits) {
  unsigned positions = 0;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (digits[i] == drawn[i]) continue;
    drawn[i] = digits[i];
    DrawDigit(console, kDigitColumns[i], digits[i]);
    if (i == 1) DrawGlyph(console, kColonColumns[0], kColonGlyph);
    if (i == 3) DrawGlyph(console, kColonColumns[1], kColonGlyph);
    positions |= 1u << i;
  }
  return positions;
}

std::string DateLine(const LocalTime& date) {
  const int weekday = Weekday(date.year, date.month, date.day);
  return std::string{kWeekdayNames[static_cast<std::size_t>(weekday - 1)]} + ", " +
         kMonthNames[static_cast<std::size_t>(date.month - 1)] + " " + draw::TwoDigits(date.day) +
         ", " + std::to_string(date.year) + "     ";
}

}  // namespace clock_face

namespace {

using namespace std::chrono_literals;

constexpr const char* kPhraseA = "MbMLP14O4EO4CDO3G";
constexpr const char* kPhraseB = "MbMLP14O3GO4DEC";
constexpr const char* kHourPause = "mbP2";
constexpr const char* kHourStroke = "MBO3CN0";
constexpr std::array<int, 8> kArmingMinutes = {1, 14, 16, 29, 31, 44, 46, 59};

struct ClockState {
  clock_face::Digits drawn{clock_face::kNotDrawn, clock_face::kNotDrawn, clock_face::kNotDrawn,
                           clock_face::kNotDrawn, clock_face::kNotDrawn, clock_face::kNotDrawn};
  bool chime_armed = false;
  int tick_toggle = 0;
  int tick_mute = 0;  // negative: that many silent ticks to come
  int date_line_day = 0;
};

void DrawDateLine(Console& console, ClockState& state, const LocalTime& now) {
  state.date_line_day = now.day;
  draw::PrintLineAt(console, 22, 29, clock_face::DateLine(now));
}

// `audible` is false while a chime waits for room in the sound queue: a tone
// would wait there too. The strokes are then still covered by the mute count.
void Tick(SoundService& sound, ClockState& state, bool audible) {
  if (state.tick_mute < 0) {
    ++state.tick_mute;
    return;
  }
  if (!audible) return;
  sound.PlayTone(state.tick_toggle == 1 ? 2000 : 5000, 1);
  state.tick_toggle = state.tick_toggle == 1 ? 0 : 1;
}

// The work of a new second: tick, the date line when the day changed, and the
// digits that changed.
void ShowSecond(Console& console, SoundService& sound, ClockState& state, const LocalTime& now,
                bool audible) {
  Tick(sound, state, audible);
  if (now.day != state.date_line_day) DrawDateLine(console, state, now);
  clock_face::DrawChangedDigits(console, state.drawn, clock_face::DigitsOf(now));
}

bool NewSecond(const ClockState& state, const LocalTime& now) {
  return clock_face::DigitsOf(now)[5] != state.drawn[5];
}

// Plays the chime of a quarter-hour minute; false when a key cut it short.
bool Chime(SoundService& sound, ClockState& state, int minute, int hour) {
  state.chime_armed = false;
  state.tick_toggle = 0;
  const std::string a = kPhraseA, b = kPhraseB;
  switch (minute) {
    case 15:
      state.tick_mute = -2;
      return sound.PlayMusic(a);
    case 30:
      state.tick_mute = -5;
      return sound.PlayMusic(a + b);
    case 45:
      state.tick_mute = -7;
      return sound.PlayMusic(a + b + a);
    default:
      break;
  }
  state.tick_mute = -(hour + 9);
  if (!sound.PlayMusic(a + b + a + b) || !sound.PlayMusic(kHourPause)) return false;
  for (int stroke = 0; stroke < hour; ++stroke) {
    if (!sound.PlayMusic(kHourStroke)) return false;
  }
  return true;
}

// The chime rules of one pass; false when a key cut a chime short.
bool ChimeRules(SoundService& sound, ClockState& state, const LocalTime& now) {
  const int minute = now.minute;
  const int hour = now.hour == 0 ? 12 : now.hour;
  if (state.chime_armed && minute % 15 == 0 && !Chime(sound, state, minute, hour)) return false;
  for (int arming : kArmingMinutes) {
    if (minute == arming) state.chime_armed = true;
  }
  return true;
}

void DrawOpening(Console& console) {
  console.SetTextWidth(80);
  console.SetColours(7, 1);
  console.ShowCursor(false);
  console.ClearScreen();
  draw::PrintAt(console, 2, 19, " - 24   HOUR   CHIMING   DIGITAL   CLOCK - ");
  draw::PrintAt(console, 4, 19, "          DIGITAL  CLOCK   1 . 1 0  ");
}

// Until the wall clock's next whole second.
Duration UntilNextSecond(const LocalTime& now) {
  return std::chrono::milliseconds(1000 - now.millisecond);
}

// While the clock is open, a wait inside the sound service (a chime waiting
// for room in the queue) keeps the clock going second by second and ends on a
// key; on leaving, the service's own sleeping waiter is back.
class ClockKeepsGoingInSoundWaits {
 public:
  ClockKeepsGoingInSoundWaits(Console& console, SoundService& sound, ClockState& state)
      : sound_(sound) {
    sound_.SetWaiter([&console, &sound, &state](Duration deadline) {
      for (;;) {
        const LocalTime now = console.Now();
        if (NewSecond(state, now)) ShowSecond(console, sound, state, now, false);
        const Duration left = deadline - console.Clock().Monotonic();
        const Duration wait = std::min(UntilNextSecond(console.Now()), left);
        if (console.WaitForKey(wait > Duration::zero() ? wait : Duration::zero())) return true;
        if (console.Clock().Monotonic() >= deadline) return false;
      }
    });
  }
  ~ClockKeepsGoingInSoundWaits() { sound_.SetWaiter({}); }
  ClockKeepsGoingInSoundWaits(const ClockKeepsGoingInSoundWaits&) = delete;
  ClockKeepsGoingInSoundWaits& operator=(const ClockKeepsGoingInSoundWaits&) = delete;

 private:
  SoundService& sound_;
};

}  // namespace

void ClockScreen(Console& console, SoundService& sound) {
  DrawOpening(console);
  ClockState state;
  ClockKeepsGoingInSoundWaits keeps_going(console, sound, state);
  DrawDateLine(console, state, console.Now());
  for (;;) {
    const LocalTime now = console.Now();  // one reading per pass
    if (console.KeyWaiting()) {
      console.PollKey();
      return;
    }
    if (!ChimeRules(sound, state, now)) {
      console.PollKey();
      return;
    }
    // A chime that waited for room has shown the seconds of its wait, this
    // pass's one included.
    if (NewSecond(state, now)) ShowSecond(console, sound, state, now, true);
    // Read again: when the second has moved on meanwhile, the next pass shows it at once.
    const LocalTime later = console.Now();
    if (!NewSecond(state, later)) console.WaitForKey(UntilNextSecond(later));
  }
}

}  // namespace vk
