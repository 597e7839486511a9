// Nine vertical slide controls driving nine bar meters, and two meters of
// random values, redrawn frame after frame at an adjustable pace.

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <string>

#include "console/console.hpp"
#include "console/draw.hpp"
#include "tools/screen_kit.hpp"
#include "tools/tools.hpp"

namespace vk {
namespace {

using draw::Repeat;

constexpr int kControls = 9;
constexpr int kKnobTop = 3, kKnobBottom = 23, kKnobStart = 12;
constexpr int kDelayStart = 8000, kDelayStep = 500;
// One count of the frame delay; 8000 counts make 80 ms a frame.
constexpr auto kDelayCount = std::chrono::microseconds(10);
// Frames without a pause are shown finished, and more often than the console
// would show the screen by itself at a poll, halfway through a frame.
constexpr auto kFinishedFrameShown = std::chrono::milliseconds(10);
constexpr int kBarColumn = 31, kRandomBarMax = 48;

struct Meters {
  std::array<int, kControls> knobs{};
  int selected = 1;
  int delay = kDelayStart;
  Duration shown_at{};  // when the last finished frame was shown
};

std::string Tracks() {
  std::string tracks;
  for (int m = 0; m < kControls; ++m) tracks += std::string("  ") + draw::kMediumShade;
  return tracks;
}

void DrawFixedLines(Console& console) {
  const std::string tracks = Tracks();
  console.PrintLine(
      "      Sliding  Controls              A n a l o g    B a r   M e t e r s         ");
  console.PrintLine(draw::PadTo("  A  B  C  D  E  F  G  H  I", 80));
  for (int row = 3; row <= 23; ++row) {
    if (row % 2 == 1) {
      const char letter = static_cast<char>('A' + (row - 3) / 2);
      console.PrintLine(tracks + "  " + letter + Repeat(draw::kMediumShade, 49) + " ");
    } else {
      console.PrintLine(draw::PadTo(tracks, 80));
    }
  }
}

void DrawBars(Console& console, const Meters& meters) {
  for (int m = 1; m <= kControls; ++m) {
    draw::PrintLineAt(console, 2 * m + 1, kBarColumn,
                      Repeat(draw::kFullBlock, 2 * meters.knobs[static_cast<std::size_t>(m - 1)]));
  }
  for (int row : {21, 23}) {
    const int length = static_cast<int>(std::floor(kRandomBarMax * console.Random())) + 1;
    draw::PrintLineAt(console, row, kBarColumn, Repeat(draw::kFullBlock, length));
  }
}

// One frame; false when Esc was pressed.
bool Frame(Console& console, Meters& meters) {
  if (meters.delay > 0) {
    // Keys pressed meanwhile wait for the polls below, as in a counted delay.
    // The last frame is shown when the pause ends, so that the polls of this
    // frame find the screen just shown and never show it cleared.
    console.Clock().SleepFor(meters.delay * kDelayCount);
    console.Flush();
  }
  console.MoveCursor(1, 1);
  console.SetColours(4, 3);
  console.ClearScreen();
  const std::string key = tools::UpperKey(console.PollKey());
  if (key == std::string{kEsc}) return false;
  if (key == "S") meters.delay += kDelayStep;
  if (key == "F") meters.delay -= kDelayStep;
  if (tools::IsKey(key, scan::kLeft))
    meters.selected = meters.selected == 1 ? kControls : meters.selected - 1;
  if (tools::IsKey(key, scan::kRight))
    meters.selected = meters.selected == kControls ? 1 : meters.selected + 1;
  DrawFixedLines(console);
  int& knob = meters.knobs[static_cast<std::size_t>(meters.selected - 1)];
  if (tools::IsKey(key, scan::kDown)) ++knob;
  if (tools::IsKey(key, scan::kUp)) --knob;
  for (int& k : meters.knobs) k = std::clamp(k, kKnobTop, kKnobBottom);
  console.SetColours(1);
  DrawBars(console, meters);
  if (console.PollKey() == std::string{kEsc}) return false;
  console.SetColours(1);
  draw::PrintAt(console, knob, 3 * meters.selected, std::string{draw::kFullBlock});
  const Duration now = console.Clock().Monotonic();
  if (meters.delay <= 0 && now - meters.shown_at >= kFinishedFrameShown) {
    console.Flush();
    meters.shown_at = now;
  }
  return true;
}

}  // namespace

void BarMeterScreen(Console& console) {
  Meters meters;
  meters.knobs.fill(kKnobStart);
  console.ClearScreen();
  while (Frame(console, meters)) {
  }
}

}  // namespace vk
