#include "console/sound.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "support/fakes.hpp"

namespace vk {
namespace {

using namespace std::chrono_literals;
using test::FakeClock;

Duration Sec(double seconds) {
  return Duration(static_cast<long long>(seconds * 1e9 + 0.5));
}
constexpr Duration kTolerance = 1us;  // nanosecond rounding of 1/7 s and tick lengths

// Records each entry with the clock time it was queued at and how many entries
// were then still unfinished, the new one included.
class QueueWatchingSink : public AudioSink {
 public:
  explicit QueueWatchingSink(HostClock& clock) : clock_(clock) {}
  void Play(const SoundEntry& entry) override {
    entries.push_back(entry);
    queued_at.push_back(clock_.Monotonic());
    const Duration now = clock_.Monotonic();
    depths.push_back(std::count_if(entries.begin(), entries.end(), [now](const SoundEntry& e) {
      return e.start + e.duration > now;
    }));
  }
  std::vector<SoundEntry> entries;
  std::vector<Duration> queued_at;
  std::vector<long> depths;

 private:
  HostClock& clock_;
};

struct SoundFixture : ::testing::Test {
  FakeClock clock;
  QueueWatchingSink sink{clock};
  SoundService sound{clock, sink};
};

struct Expected {
  double frequency_hz;
  double seconds;
};

// The entries follow each other with no gap from `first_start` on.
void ExpectEntries(const std::vector<SoundEntry>& entries, const std::vector<Expected>& expected,
                   Duration first_start = Duration{0}) {
  ASSERT_EQ(entries.size(), expected.size());
  Duration start = first_start;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    EXPECT_EQ(entries[i].frequency_hz, expected[i].frequency_hz);
    EXPECT_NEAR(entries[i].start.count(), start.count(), kTolerance.count());
    EXPECT_NEAR(entries[i].duration.count(), Sec(expected[i].seconds).count(), kTolerance.count());
    start = entries[i].start + entries[i].duration;
  }
}

TEST_F(SoundFixture, ForegroundTonesFollowEachOtherAndReturnWhileSounding) {
  const double three_ticks = 3 / 18.2;
  sound.PlayTone(600, 3);
  EXPECT_EQ(clock.Monotonic(), Duration{0});
  sound.PlayTone(400, 3);
  ExpectEntries(sink.entries, {{600, three_ticks}, {400, three_ticks}});
  // The second call waited for the first tone only and returned as its own began.
  EXPECT_EQ(clock.Monotonic(), sink.entries[1].start);
  EXPECT_LT(clock.Monotonic(), sink.entries[1].start + sink.entries[1].duration);
}

TEST_F(SoundFixture, ToneAfterBackgroundPhraseSoundsAfterItsNotes) {
  ASSERT_TRUE(sound.PlayMusic("MbMLP14O4EO4CDO3G"));
  EXPECT_EQ(clock.Monotonic(), Duration{0});
  sound.PlayTone(5000, 1);
  EXPECT_EQ(clock.Monotonic(), Duration{0});
  ExpectEntries(
      sink.entries,
      {{0, 1.0 / 7}, {1319, 0.5}, {1047, 0.5}, {1175, 0.5}, {784, 0.5}, {5000, 1 / 18.2}});
  EXPECT_NEAR(sink.entries.back().start.count(), Sec(2 + 1.0 / 7).count(), kTolerance.count());
}

TEST_F(SoundFixture, FullHourChimeHoldsTheCallerUntilTheLastStrokeIsQueued) {
  const std::string phrase_a = "MbMLP14O4EO4CDO3G";
  const std::string phrase_b = "MbMLP14O3GO4DEC";
  ASSERT_TRUE(sound.PlayMusic(phrase_a + phrase_b + phrase_a + phrase_b));
  ASSERT_TRUE(sound.PlayMusic("mbP2"));
  EXPECT_EQ(clock.Monotonic(), Duration{0});
  for (int stroke = 0; stroke < 23; ++stroke) ASSERT_TRUE(sound.PlayMusic("MBO3CN0"));

  ASSERT_EQ(sink.entries.size(), 20u + 1u + 46u);
  EXPECT_LE(*std::max_element(sink.depths.begin(), sink.depths.end()), 38);
  // The last entry could be queued only once 67 - 38 = 29 entries had finished:
  // four phrases (8 4/7 s), the 1 s pause and four strokes of 1 s.
  EXPECT_NEAR(clock.Monotonic().count(), Sec(8 + 4.0 / 7 + 1 + 4).count(), kTolerance.count());
  EXPECT_EQ(sink.entries[28].start + sink.entries[28].duration, clock.Monotonic());
  std::vector<Expected> strokes;
  for (int stroke = 0; stroke < 23; ++stroke) {
    strokes.push_back({523, 0.5});
    strokes.push_back({0, 0.5});
  }
  ExpectEntries(std::vector<SoundEntry>(sink.entries.begin() + 21, sink.entries.end()), strokes,
                sink.entries[20].start + sink.entries[20].duration);
  EXPECT_EQ(sink.entries[20].frequency_hz, 0);
  EXPECT_NEAR(sink.entries[20].duration.count(), Sec(1).count(), kTolerance.count());
}

TEST_F(SoundFixture, PauseThenStrokeUnderEachArticulation) {
  struct Case {
    const char* before;
    std::vector<Expected> expected;
  };
  const Case cases[] = {
      {"ML", {{0, 1}, {523, 0.5}, {0, 0.5}}},
      {"MN", {{0, 1}, {523, 0.4375}, {0, 0.0625}, {0, 0.5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    FakeClock fresh_clock;
    test::RecordingSink recording;
    SoundService fresh{fresh_clock, recording};
    fresh.PlayMusic(c.before);
    fresh.PlayMusic("mbP2");
    fresh.PlayMusic("MBO3CN0");
    ExpectEntries(recording.entries, c.expected);
  }
}

TEST(SoundMusic, UpperAndLowerCaseAndBlanksReadAlike) {
  const char* variants[] = {"MbMLP14O4EO4CDO3G", "mbmlp14o4eo4cdo3g", "MB ML P14 O4E O4 C D O3 G",
                            "  mB mL p 14o4eO4cdO3g  "};
  std::vector<std::vector<SoundEntry>> results;
  for (const char* text : variants) {
    FakeClock clock;
    test::RecordingSink recording;
    SoundService sound{clock, recording};
    sound.PlayMusic(text);
    results.push_back(recording.entries);
  }
  for (std::size_t i = 1; i < results.size(); ++i) {
    SCOPED_TRACE(variants[i]);
    ASSERT_EQ(results[i].size(), results[0].size());
    for (std::size_t k = 0; k < results[0].size(); ++k) {
      EXPECT_EQ(results[i][k].frequency_hz, results[0][k].frequency_hz);
      EXPECT_EQ(results[i][k].duration, results[0][k].duration);
    }
  }
}

TEST(SoundMusic, NoteFrequenciesComeFromTheOctaveSixTableRoundedHalfUp) {
  struct Case {
    const char* text;
    double frequency_hz;
  };
  const Case cases[] = {
      {"O4E", 1319}, {"O4C", 1047}, {"O4D", 1175},  {"O3G", 784},   {"O3C", 523},
      {"O2A", 440},  {"O6B", 7902}, {"O0C", 65},    {"O4F#", 1480}, {"O4B-", 1865},
      {"N1", 65},    {"N49", 1047}, {"O3>C", 1047}, {"O3<C", 262},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FakeClock clock;
    test::RecordingSink recording;
    SoundService sound{clock, recording};
    sound.PlayMusic(std::string("MBML") + c.text);
    ASSERT_EQ(recording.entries.size(), 1u);
    EXPECT_EQ(recording.entries[0].frequency_hz, c.frequency_hz);
  }
}

TEST(SoundMusic, LengthsFollowTempoLengthAndDots) {
  struct Case {
    const char* text;
    double seconds;
  };
  const Case cases[] = {
      {"C", 0.5}, {"C8", 0.25}, {"C2.", 1.5}, {"L16C", 0.125}, {"T60C", 1}, {"P1", 2}, {"N0", 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FakeClock clock;
    test::RecordingSink recording;
    SoundService sound{clock, recording};
    sound.PlayMusic(std::string("MBML") + c.text);
    ASSERT_EQ(recording.entries.size(), 1u);
    EXPECT_NEAR(recording.entries[0].duration.count(), Sec(c.seconds).count(), kTolerance.count());
  }
}

TEST_F(SoundFixture, ForegroundMusicReturnsWhenAllHasSounded) {
  sound.PlayTone(600, 3);
  ASSERT_TRUE(sound.PlayMusic("O4C"));
  ExpectEntries(sink.entries, {{600, 3 / 18.2}, {1047, 0.4375}, {0, 0.0625}});
  EXPECT_EQ(clock.Monotonic(), sink.entries.back().start + sink.entries.back().duration);
}

TEST_F(SoundFixture, MusicStateLastsAcrossRequests) {
  sound.PlayMusic("MbMLO3");
  sound.PlayMusic("E");
  sound.PlayTone(2000, 1);  // background now: queued behind the note, no wait
  EXPECT_EQ(clock.Monotonic(), Duration{0});
  ExpectEntries(sink.entries, {{659, 0.5}, {2000, 1 / 18.2}});
  EXPECT_EQ(sound.Music().octave, 3);
}

TEST_F(SoundFixture, BackgroundToneWaitsOnlyWhileTheQueueIsFull) {
  sound.PlayMusic("MBML" + std::string(38, 'C'));
  EXPECT_EQ(sound.QueuedEntries(), 38u);
  EXPECT_EQ(clock.Monotonic(), Duration{0});
  sound.PlayTone(2000, 1);
  EXPECT_EQ(clock.Monotonic(), Sec(0.5));  // the first note had to finish
  EXPECT_EQ(sink.entries.back().start, Sec(19));
}

TEST_F(SoundFixture, WaiterAbandonsTheRestOfARequest) {
  std::vector<Duration> deadlines;
  sound.SetWaiter([&](Duration deadline) {
    deadlines.push_back(deadline);
    if (deadline > Sec(3)) return true;  // a key arrived
    clock.SleepFor(deadline - clock.Monotonic());
    return false;
  });
  EXPECT_FALSE(sound.PlayMusic("MBML" + std::string(60, 'D')));
  // Queued as long as room freed up before 3 s, then the request was dropped;
  // what was queued stays queued.
  EXPECT_EQ(sink.entries.size(), 38u + 6u);
  EXPECT_FALSE(deadlines.empty());
  EXPECT_EQ(clock.Monotonic(), Sec(3));

  sound.PlayMusic("MF");
  sound.PlayTone(600, 3);  // foreground: the wait for silence is abandoned too
  EXPECT_EQ(sink.entries.size(), 44u);

  sound.SetWaiter(nullptr);  // back to sleeping on the clock
  sound.PlayTone(600, 3);
  EXPECT_EQ(clock.Monotonic(), Sec(22));
  EXPECT_EQ(sink.entries.back().start, Sec(22));
}

}  // namespace
}  // namespace vk
