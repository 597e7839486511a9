// The first frame of each utility screen of menu " D ", compared whole (text,
// colours, cursor, pixels) with its reviewed golden. The fake clock stands at
// 10:00:00 on Thursday 7 March 1996.

#include <gtest/gtest.h>

#include <string>

#include "console/sound.hpp"
#include "support/screen_dump.hpp"
#include "tools/tool_fixture.hpp"
#include "tools/tools.hpp"

namespace vk::test {
namespace {

struct FirstFrameCase {
  const char* name;
  // Runs the screen until a key ends it; returns its first frame.
  Screen (*first_frame)(ToolFixture& f);
};

void PrintTo(const FirstFrameCase& c, std::ostream* out) {
  *out << c.name;
}

// The screen as it stood when the program first looked for a key. Esc ends
// every screen; the key table takes one key before its inspector's Esc.
template <void (*kScreen)(Console&)>
Screen AtFirstKey(ToolFixture& f) {
  f.script.Esc().Esc();
  kScreen(f.console);
  return f.BeforeKey(0);
}

// The digits are drawn on the first pass, after the first look for a key.
Screen Clock(ToolFixture& f) {
  RecordingSink sink;
  SoundService sound(f.clock, sink);
  f.script.After(0.5).Esc();
  ClockScreen(f.console, sound);
  return f.BeforeKey(0);
}

bool Blank(const Screen& s) {
  for (int row = 1; row <= kRows; ++row) {
    if (RowText(s, row) != std::string(static_cast<std::size_t>(s.width), ' ')) return false;
  }
  return true;
}

// The meters clear the screen at the start of every frame, before they look
// for a key; the first frame is shown whole when the second begins.
Screen BarMeters(ToolFixture& f) {
  f.script.After(0.1).Esc();
  BarMeterScreen(f.console);
  for (auto shown = f.display.shown.rbegin(); shown != f.display.shown.rend(); ++shown) {
    if (!Blank(*shown)) return *shown;
  }
  ADD_FAILURE() << "no frame was shown";
  return {};
}

const FirstFrameCase kCases[] = {
    {"calendar", AtFirstKey<CalendarScreen>},
    {"clock", Clock},
    {"slide_control", AtFirstKey<SlideControlScreen>},
    {"button_control", AtFirstKey<ButtonControlScreen>},
    {"vga_viewer", AtFirstKey<VgaViewerScreen>},
    {"colour_chart", AtFirstKey<ColourChartScreen>},
    {"bar_meters", BarMeters},
    {"key_codes", AtFirstKey<KeyCodeScreen>},
};

class FirstFrame : public testing::TestWithParam<FirstFrameCase> {};

TEST_P(FirstFrame, MatchesItsGolden) {
  ToolFixture f;
  const Screen frame = GetParam().first_frame(f);
  ExpectGolden(std::string("tools/") + GetParam().name, ScreenDump(frame));
}

INSTANTIATE_TEST_SUITE_P(MenuD, FirstFrame, testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace vk::test
