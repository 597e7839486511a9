#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "console/keys.hpp"
#include "console/sound.hpp"
#include "tools/clock_screen.hpp"
#include "tools/tool_fixture.hpp"
#include "tools/tools.hpp"

namespace vk::test {
namespace {

using std::chrono::milliseconds;

struct ClockFixture : ToolFixture {
  explicit ClockFixture(LocalTime start) : ToolFixture(start) {}
  RecordingSink sink;
  SoundService sound{clock, sink};
  // Opens the clock and presses `key` after `seconds`.
  void RunFor(double seconds, const std::string& key = "x") {
    script.After(seconds).Press(key);
    ClockScreen(console, sound);
  }
};

// A row of 80 blanks with code page 437 texts placed at their columns.
std::string Row(std::initializer_list<std::pair<int, std::string>> parts) {
  std::string row(80, ' ');
  for (const auto& [column, text] : parts) {
    row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  }
  return row;
}

// The codes of a row's cells.
std::string Codes(const Screen& s, int row) {
  std::string codes;
  for (int column = 1; column <= 80; ++column) codes += static_cast<char>(s.At(row, column).code);
  return codes;
}

// The glyph row patterns, "#" standing for the full block.
std::string Glyph(const char* pattern) {
  std::string text = pattern;
  for (char& ch : text) ch = ch == '#' ? '\xDB' : ch;
  return text;
}
const std::string kF = Glyph("########"), kB = Glyph("##    ##"), kL = Glyph("##      "),
                  kR = Glyph("      ##"), kA = Glyph("  ###   "), kBb = Glyph("   ##   "),
                  kC = Glyph(" ###### "), kDots = Glyph("##"), kNone = "  ";

TEST(Clock, DrawsTheTitlesAndEveryDigitOnTheFirstSecond) {
  ClockFixture f({1996, 3, 7, 12, 34, 56, 0});
  f.RunFor(0.5);
  const Screen& s = f.display.shown.back();
  EXPECT_EQ(RowText(s, 2, 19, 61), " - 24   HOUR   CHIMING   DIGITAL   CLOCK - ");
  EXPECT_EQ(RowText(s, 4, 19, 54), "          DIGITAL  CLOCK   1 . 1 0  ");
  // 12:34:56, glyph rows 1, 3 and 7.
  EXPECT_EQ(
      Codes(s, 10),
      Row({{5, kA}, {14, kF}, {26, kNone}, {32, kF}, {42, kB}, {54, kNone}, {60, kF}, {70, kF}}));
  EXPECT_EQ(
      Codes(s, 12),
      Row({{5, kBb}, {14, kR}, {26, kDots}, {32, kR}, {42, kB}, {54, kDots}, {60, kL}, {70, kL}}));
  EXPECT_EQ(
      Codes(s, 16),
      Row({{5, kC}, {14, kF}, {26, kNone}, {32, kF}, {42, kR}, {54, kNone}, {60, kF}, {70, kF}}));
  EXPECT_EQ(ForegroundAt(s, 10, 14), 7);
  EXPECT_EQ(BackgroundAt(s, 10, 14), 1);
  EXPECT_FALSE(s.cursor_visible);
}

TEST(Clock, DateLineNamesTheWeekday) {
  const struct {
    LocalTime date;
    const char* line;
  } cases[] = {
      {{1996, 1, 1, 8, 0, 0, 0}, "MONDAY, JANUARY 01, 1996     "},
      {{1996, 2, 29, 8, 0, 0, 0}, "THURSDAY, FEBRUARY 29, 1996     "},
      {{2000, 3, 1, 8, 0, 0, 0}, "WEDNESDAY, MARCH 01, 2000     "},
      {{2026, 12, 22, 8, 0, 0, 0}, "TUESDAY, DECEMBER 22, 2026     "},
      {{1999, 12, 31, 8, 0, 0, 0}, "FRIDAY, DECEMBER 31, 1999     "},
  };
  for (const auto& c : cases) {
    ClockFixture f(c.date);
    f.RunFor(0.5);
    EXPECT_EQ(RowText(f.display.shown.back(), 22, 29, 80),
              c.line + std::string(52 - std::string(c.line).size(), ' '));
  }
}

TEST(Clock, DateLineIsRedrawnAtMidnightWithoutRemains) {
  ClockFixture f({1998, 9, 30, 23, 59, 58, 0});
  f.RunFor(5.5);  // the midnight chime holds the clock for a moment
  const Screen& before = f.display.shown.front();
  EXPECT_EQ(RowText(before, 22, 29, 62), "WEDNESDAY, SEPTEMBER 30, 1998     ");
  EXPECT_EQ(RowText(f.display.shown.back(), 22),
            std::string(28, ' ') + "THURSDAY, OCTOBER 01, 1998" + std::string(26, ' '));
}

// Marks every glyph cell so that a redraw shows where it happened.
void Scribble(Console& console) {
  for (int row = 10; row <= 16; ++row) {
    for (int column : {5, 14, 26, 32, 42, 54, 60, 70}) {
      console.MoveCursor(row, column);
      console.PrintText(column == 26 || column == 54 ? "xx" : "xxxxxxxx");
    }
  }
}

// Which of the glyph areas (six digits then the two colons) were repainted.
std::string Repainted(const Screen& s) {
  std::string areas;
  for (int column : {5, 14, 32, 42, 60, 70, 26, 54}) {
    bool marked = false;
    for (int row = 10; row <= 16; ++row) marked |= RowText(s, row, column, column) == "x";
    areas += marked ? '.' : 'D';
  }
  return areas;
}

TEST(Clock, RedrawsOnlyTheDigitPositionsThatChanged) {
  ToolFixture f;
  clock_face::Digits drawn;
  drawn.fill(clock_face::kNotDrawn);
  EXPECT_EQ(clock_face::DrawChangedDigits(f.console, drawn, {0, 9, 5, 9, 5, 9}), 0x3Fu);
  const struct {
    clock_face::Digits digits;
    const char* repainted;
  } steps[] = {
      {{1, 0, 0, 0, 0, 0}, "DDDDDDDD"},  // 09:59:59 -> 10:00:00
      {{1, 0, 0, 0, 0, 1}, ".....D.."},  // -> 10:00:01
      {{1, 0, 0, 0, 1, 0}, "....DD.."},  // -> 10:00:10
      {{1, 0, 0, 1, 0, 0}, "...DD..D"},  // -> 10:01:00, the seconds units stay 0
      {{1, 1, 0, 1, 0, 0}, ".D....D."},  // -> 11:01:00, hour units only
  };
  for (const auto& step : steps) {
    Scribble(f.console);
    clock_face::DrawChangedDigits(f.console, drawn, step.digits);
    EXPECT_EQ(Repainted(f.Now()), step.repainted);
  }
}

TEST(Clock, AnyKeyLeavesAtOnceAndIsTakenWhole) {
  for (const std::string& key :
       {std::string("q"), ExtendedKey(scan::kF11), ExtendedKey(scan::kUp)}) {
    ClockFixture f({1996, 3, 7, 10, 20, 0, 0});
    f.RunFor(3.3, key);
    EXPECT_TRUE(f.script.Empty());
    EXPECT_EQ(f.clock.Monotonic(), milliseconds(3300));
    EXPECT_EQ(f.console.PollKey(), "");
  }
}

TEST(Clock, SleepsBetweenSeconds) {
  ClockFixture f({1996, 3, 7, 10, 20, 0, 250});
  f.RunFor(60.0);
  EXPECT_LE(f.keys.reads, 3 * 61);
}

}  // namespace
}  // namespace vk::test

namespace vk::test {
namespace {

using std::chrono::seconds;

constexpr double kTickSeconds = 1 / 18.2;

bool IsTick(const SoundEntry& e) {
  return (e.frequency_hz == 5000 || e.frequency_hz == 2000) &&
         std::chrono::abs(e.duration - std::chrono::duration_cast<Duration>(
                                           std::chrono::duration<double>(kTickSeconds))) <
             milliseconds(1);
}

std::vector<double> ChimeFrequencies(const RecordingSink& sink) {
  std::vector<double> frequencies;
  for (const SoundEntry& e : sink.entries) {
    if (!IsTick(e)) frequencies.push_back(e.frequency_hz);
  }
  return frequencies;
}

// Start times (whole seconds after opening) and frequencies of the ticks.
std::vector<std::pair<long, double>> Ticks(const RecordingSink& sink) {
  std::vector<std::pair<long, double>> ticks;
  for (const SoundEntry& e : sink.entries) {
    if (IsTick(e)) {
      ticks.emplace_back(std::chrono::duration_cast<seconds>(e.start).count(), e.frequency_hz);
    }
  }
  return ticks;
}

Duration FirstChimeStart(const RecordingSink& sink) {
  for (const SoundEntry& e : sink.entries) {
    if (!IsTick(e)) return e.start;
  }
  return Duration::max();
}

const std::vector<double> kPhraseA = {0, 1319, 1047, 1175, 784};
const std::vector<double> kPhraseB = {0, 784, 1175, 1319, 1047};

std::vector<double> Joined(std::initializer_list<std::vector<double>> parts) {
  std::vector<double> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(ClockSound, TicksAlternateFrom5000) {
  ClockFixture f({1996, 3, 7, 10, 20, 0, 0});
  f.RunFor(4.5);
  EXPECT_EQ(Ticks(f.sink), (std::vector<std::pair<long, double>>{
                               {0, 5000}, {1, 2000}, {2, 5000}, {3, 2000}, {4, 5000}}));
}

TEST(ClockSound, ChimesTheQuarterAfterTheMinuteBeforeIt) {
  ClockFixture f({1996, 3, 7, 10, 14, 30, 0});
  f.RunFor(35.5);
  EXPECT_EQ(ChimeFrequencies(f.sink), kPhraseA);
  EXPECT_EQ(FirstChimeStart(f.sink), seconds(30));
  const auto ticks = Ticks(f.sink);
  // 10:15:00 and 10:15:01 are silent; the next tick is 5000 Hz again.
  ASSERT_EQ(ticks.size(), 30u + 4u);
  EXPECT_EQ(ticks[29], (std::pair<long, double>{29, 2000}));
  EXPECT_EQ(ticks[30], (std::pair<long, double>{32, 5000}));
}

TEST(ClockSound, AQuarterMinuteDoesNotArmTheChime) {
  ClockFixture f({1996, 3, 7, 10, 15, 10, 0});
  f.RunFor(890.0 + 7.5);
  EXPECT_EQ(FirstChimeStart(f.sink), seconds(890));  // 10:30:00
  EXPECT_EQ(ChimeFrequencies(f.sink), Joined({kPhraseA, kPhraseB}));
  const auto ticks = Ticks(f.sink);
  EXPECT_EQ(ticks.back().first, 897);
  EXPECT_EQ(ticks[ticks.size() - 3], (std::pair<long, double>{895, 5000}));  // 5 silent
  EXPECT_EQ(ticks[ticks.size() - 4].first, 889);
}

TEST(ClockSound, ThreeQuartersPlayAPhraseMoreThanTheHalf) {
  ClockFixture f({1996, 3, 7, 10, 44, 50, 0});
  f.RunFor(20.5);
  EXPECT_EQ(ChimeFrequencies(f.sink), Joined({kPhraseA, kPhraseB, kPhraseA}));
  const auto ticks = Ticks(f.sink);
  EXPECT_EQ(ticks[10], (std::pair<long, double>{17, 5000}));  // 7 silent after 10:45:00
}

TEST(ClockSound, FullHourStrikesTheHour) {
  const struct {
    LocalTime open;
    int strokes;
    long first_tick_after;  // seconds after opening
  } cases[] = {
      // The chime at 10 s, then hour + 9 silent seconds, also while the strokes
      // wait for room in the sound queue (from 12 strokes on).
      {{1996, 3, 7, 2, 59, 50, 0}, 3, 10 + 12},
      {{1996, 3, 7, 23, 59, 50, 0}, 12, 10 + 21},
      {{1996, 3, 7, 12, 59, 50, 0}, 13, 10 + 22},
      {{1996, 3, 7, 22, 59, 50, 0}, 23, 10 + 32},
  };
  for (const auto& c : cases) {
    ClockFixture f(c.open);
    f.RunFor(60.5);
    std::vector<double> strokes;
    for (int i = 0; i < c.strokes; ++i) strokes.insert(strokes.end(), {523, 0});
    EXPECT_EQ(ChimeFrequencies(f.sink),
              Joined({kPhraseA, kPhraseB, kPhraseA, kPhraseB, {0}, strokes}))
        << c.strokes;
    const auto ticks = Ticks(f.sink);
    ASSERT_GT(ticks.size(), 10u);
    EXPECT_EQ(ticks[10], (std::pair<long, double>{c.first_tick_after, 5000})) << c.strokes;
  }
}

// The last screen shown before `time` (monotonic, from opening).
const Screen& ShownBefore(const SnapshotDisplay& display, Duration time) {
  std::size_t last = 0;
  for (std::size_t i = 0; i < display.shown.size(); ++i) {
    if (display.times[i] < time) last = i;
  }
  return display.shown.at(last);
}

TEST(ClockSound, DigitsAndDateKeepUpWhileTheStrokesWaitForRoom) {
  // Midnight: 12 strokes wait for room in the sound queue until about 12.8 s.
  ClockFixture f({1998, 9, 30, 23, 59, 50, 0});
  f.RunFor(13.5);
  // Second units glyph, rows 1 to 7 (screen rows 10 to 16), as the second shows it.
  const struct {
    double before_seconds;
    std::vector<std::string> units;
  } cases[] = {
      {10.5, {kF, kB, kB, kB, kB, kB, kF}},       // 00:00:00
      {11.5, {kA, kBb, kBb, kBb, kBb, kBb, kC}},  // 00:00:01
      {12.5, {kF, kB, kR, kF, kL, kB, kF}},       // 00:00:02
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before_seconds);
    const Screen& s = ShownBefore(f.display, std::chrono::duration_cast<Duration>(
                                                 std::chrono::duration<double>(c.before_seconds)));
    for (int k = 0; k < 7; ++k) EXPECT_EQ(Codes(s, 10 + k).substr(69, 8), c.units[k]) << k;
    // Minute units 0 and hour units 0 of the new day.
    EXPECT_EQ(Codes(s, 12).substr(41, 8), kB);
    EXPECT_EQ(Codes(s, 12).substr(13, 8), kB);
    EXPECT_EQ(RowText(s, 22),
              std::string(28, ' ') + "THURSDAY, OCTOBER 01, 1998" + std::string(26, ' '));
  }
}

TEST(ClockSound, AKeyDuringAChimeLeavesAtOnceAndTheSoundWaitsNoLongerForKeys) {
  ClockFixture f({1996, 3, 7, 22, 59, 50, 0});
  f.script.After(10.5).Press(ExtendedKey(scan::kF1)).Press("y");
  ClockScreen(f.console, f.sound);
  EXPECT_EQ(f.clock.Monotonic(), milliseconds(10500));  // while the strokes waited for room
  EXPECT_EQ(f.script.Remaining(), 1u);
  const auto chime = ChimeFrequencies(f.sink);
  EXPECT_LT(std::count(chime.begin(), chime.end(), 523.0), 23);
  // With "y" waiting, a wait for room now sleeps instead of giving up.
  EXPECT_TRUE(f.sound.PlayMusic("MBO3CN0MBO3CN0MBO3CN0MBO3CN0MBO3CN0MBO3CN0MBO3CN0MBO3CN0"));
}

}  // namespace
}  // namespace vk::test
