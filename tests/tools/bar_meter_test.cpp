#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "console/keys.hpp"
#include "tools/tool_fixture.hpp"
#include "tools/tools.hpp"

namespace vk::test {
namespace {

using std::chrono::milliseconds;

const std::string kHeader =
    "      Sliding  Controls              A n a l o g    B a r   M e t e r s         ";

// The frames shown whole (the opening clear is shown too).
std::vector<std::size_t> WholeFrames(const ToolFixture& f) {
  std::vector<std::size_t> frames;
  for (std::size_t i = 0; i < f.display.shown.size(); ++i) {
    if (RowText(f.display.shown[i], 1) == kHeader) frames.push_back(i);
  }
  return frames;
}

const Screen& LastFrame(const ToolFixture& f) {
  return f.display.shown.at(WholeFrames(f).back());
}

int BarLength(const Screen& s, int row) {
  int length = 0;
  while (length < 49 && RowText(s, row, 31 + length, 31 + length) == "█") ++length;
  return length;
}

// Rows of the visible knobs: blue blocks on the track columns.
std::vector<std::pair<int, int>> Knobs(const Screen& s) {
  std::vector<std::pair<int, int>> knobs;
  for (int row = 3; row <= 23; ++row) {
    for (int column = 3; column <= 27; column += 3) {
      if (RowText(s, row, column, column) == "█") knobs.emplace_back(row, column);
    }
  }
  return knobs;
}

// Keys one frame apart, then Esc.
void Script(ToolFixture& f, const std::vector<int>& scan_codes) {
  for (int code : scan_codes) f.script.After(0.1).Extended(code);
  f.script.After(0.1).Esc();
}

TEST(BarMeter, OpensWithControlASelectedAndMetersAt24) {
  ToolFixture f;
  Script(f, {});
  BarMeterScreen(f.console);
  const Screen& s = LastFrame(f);
  EXPECT_EQ(RowText(s, 2), "  A  B  C  D  E  F  G  H  I" + std::string(53, ' '));
  EXPECT_EQ(RowText(s, 4), "  ▒  ▒  ▒  ▒  ▒  ▒  ▒  ▒  ▒" + std::string(53, ' '));
  EXPECT_EQ(RowText(s, 23, 1, 30), "  ▒  ▒  ▒  ▒  ▒  ▒  ▒  ▒  ▒  K");
  EXPECT_EQ(ForegroundAt(s, 3, 30), 4);
  EXPECT_EQ(BackgroundAt(s, 3, 30), 3);
  for (int m = 1; m <= 9; ++m) {
    EXPECT_EQ(BarLength(s, 2 * m + 1), 24) << "meter " << m;
  }
  std::string meter_a;
  for (int i = 0; i < 24; ++i) meter_a += "█";
  for (int i = 0; i < 25; ++i) meter_a += "▒";
  EXPECT_EQ(RowText(s, 3, 31, 80), meter_a + " ");
  EXPECT_EQ(ForegroundAt(s, 3, 31), 1);
  EXPECT_EQ(Knobs(s), (std::vector<std::pair<int, int>>{{12, 3}}));
}

TEST(BarMeter, KnobStopsAtTheEndsOfItsTrack) {
  struct Case {
    int scan_code;
    int presses;
    int knob_row;
    int meter;
  };
  for (const Case c : {Case{scan::kDown, 15, 23, 46}, Case{scan::kUp, 15, 3, 6}}) {
    ToolFixture f;
    Script(f, std::vector<int>(static_cast<std::size_t>(c.presses), c.scan_code));
    BarMeterScreen(f.console);
    EXPECT_EQ(Knobs(LastFrame(f)), (std::vector<std::pair<int, int>>{{c.knob_row, 3}}));
    EXPECT_EQ(BarLength(LastFrame(f), 3), c.meter);
    EXPECT_EQ(BarLength(LastFrame(f), 5), 24);
  }
}

TEST(BarMeter, SelectionWrapsAndOnlyTheSelectedKnobShows) {
  struct Case {
    std::vector<int> moves;
    std::pair<int, int> knob;
  };
  const Case cases[] = {
      {{scan::kLeft}, {12, 27}},
      {{scan::kLeft, scan::kRight}, {12, 3}},
      {{scan::kLeft, scan::kDown, scan::kRight, scan::kRight}, {12, 6}},
  };
  for (const Case& c : cases) {
    ToolFixture f;
    Script(f, c.moves);
    BarMeterScreen(f.console);
    EXPECT_EQ(Knobs(LastFrame(f)), (std::vector<std::pair<int, int>>{c.knob}));
  }
  ToolFixture f;
  Script(f, {scan::kLeft, scan::kDown, scan::kDown});
  BarMeterScreen(f.console);
  EXPECT_EQ(BarLength(LastFrame(f), 19), 28);  // meter I followed control I
  EXPECT_EQ(BarLength(LastFrame(f), 3), 24);
}

TEST(BarMeter, RandomMetersTakeNewLengthsEveryFrame) {
  ToolFixture f;
  f.script.After(2.0).Esc();
  BarMeterScreen(f.console);
  std::set<int> lengths;
  for (std::size_t i : WholeFrames(f)) {
    for (int row : {21, 23}) {
      const int length = BarLength(f.display.shown[i], row);
      EXPECT_GE(length, 1);
      EXPECT_LE(length, 48);
      lengths.insert(length);
    }
  }
  EXPECT_GE(WholeFrames(f).size(), 20u);
  EXPECT_GE(lengths.size(), 10u);
}

// The time between whole frames after the given keys (one frame apart).
std::vector<Duration> FramePeriods(const std::string& keys) {
  ToolFixture f;
  for (char key : keys) f.script.After(milliseconds(1)).Press(std::string(1, key));
  f.script.After(1.0).Esc();
  BarMeterScreen(f.console);
  std::vector<Duration> periods;
  const auto frames = WholeFrames(f);
  for (std::size_t i = keys.size() + 1; i < frames.size(); ++i) {
    periods.push_back(f.display.times[frames[i]] - f.display.times[frames[i - 1]]);
  }
  return periods;
}

TEST(BarMeter, FrameDelayIsTenMicrosecondsACount) {
  const struct {
    const char* keys;
    Duration period;
  } cases[] = {
      {"", milliseconds(80)},
      {"s", milliseconds(85)},
      {"SS", milliseconds(90)},
      {"f", milliseconds(75)},
      {"FFFFFFFFFFFFFFF", milliseconds(5)},
  };
  for (const auto& c : cases) {
    const auto periods = FramePeriods(c.keys);
    ASSERT_FALSE(periods.empty()) << c.keys;
    for (Duration period : periods) EXPECT_EQ(period, c.period) << c.keys;
  }
}

TEST(BarMeter, EscLeavesAtTheSecondPollToo) {
  ToolFixture f;
  f.script.After(0.05).Type("x").Esc();  // x taken at the first poll, Esc at the second
  BarMeterScreen(f.console);
  EXPECT_TRUE(f.script.Empty());
  EXPECT_EQ(f.clock.Monotonic(), milliseconds(80));
}

// A keyboard on a busy host: every look at it takes a little time, so frames
// without a pause still follow each other in time.
class SlowPolls : public KeySource {
 public:
  SlowPolls(ScriptedKeys& script, FakeClock& clock) : script_(script), clock_(clock) {}
  std::string ReadKey(Duration timeout) override {
    clock_.Advance(std::chrono::microseconds(50));
    return script_.ReadKey(timeout);
  }

 private:
  ScriptedKeys& script_;
  FakeClock& clock_;
};

TEST(BarMeter, FramesWithoutPauseAreShownWholeWithTheKnob) {
  FakeClock clock;
  ScriptedKeys script{clock};
  SlowPolls keys{script, clock};
  SnapshotDisplay display{clock};
  Console console{keys, display, clock};
  for (int press = 0; press < 17; ++press) {
    script.After(milliseconds(1)).Press("F");  // one a frame: the delay falls below zero
  }
  script.After(0.5).Esc();
  BarMeterScreen(console);
  std::size_t fast = 0;
  for (std::size_t i = 0; i < display.shown.size(); ++i) {
    if (display.times[i] < milliseconds(800)) continue;  // the paused frames before
    const Screen& s = display.shown[i];
    ++fast;
    EXPECT_EQ(RowText(s, 1), kHeader) << i;
    EXPECT_EQ(Knobs(s), (std::vector<std::pair<int, int>>{{12, 3}})) << i;
    EXPECT_EQ(BarLength(s, 3), 24) << i;
  }
  EXPECT_GE(fast, 10u);
}

// Each frame clears the screen before drawing it again; the display is shown
// only finished frames, so a terminal is never told to blank it between them.
TEST(BarMeter, PausedFramesAreShownFinishedNeverCleared) {
  ToolFixture f;
  f.script.After(1.0).Esc();
  BarMeterScreen(f.console);
  ASSERT_GE(f.display.shown.size(), 10u);
  for (std::size_t i = 1; i < f.display.shown.size(); ++i) {  // 0: the opening clear
    const Screen& s = f.display.shown[i];
    EXPECT_EQ(RowText(s, 1), kHeader) << i;
    EXPECT_EQ(Knobs(s), (std::vector<std::pair<int, int>>{{12, 3}})) << i;
  }
}

}  // namespace
}  // namespace vk::test
