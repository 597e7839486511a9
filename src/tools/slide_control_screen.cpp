// Ten horizontal sliders: Up and Down pick one, Left and Right move its knob.

#include <algorithm>
#include <array>
#include <string>

#include "console/console.hpp"
#include "tools/screen_kit.hpp"
#include "tools/tools.hpp"

namespace vk {
namespace {

using tools::Run;
namespace cp = tools::cp;

constexpr int kSliders = 10;
constexpr int kKnobMin = 5, kKnobMax = 73, kKnobStart = 38;

const std::string kTitle =
    "   S  L  I  D  I  N  G       C  O  N  T  R  O  L  S       S  E  C  T  I  O  N   ";
const std::string kRule = Run('-', 80);
const std::string kBlankRow = Run(' ', 80);
const std::string kTrack =
    " " + Run(cp::kFullBlock, 3) + Run(cp::kShade, 71) + Run(cp::kFullBlock, 3) + "  ";
const std::string kKnob = Run(cp::kFullBlock, 4);

int SliderRow(int slider) {
  return 2 * slider + 2;
}

void Draw(Console& console, const std::array<int, kSliders>& knobs) {
  console.SetColours(1, 7);
  console.MoveCursor(1, 1);
  console.PrintLine(kTitle);
  console.PrintLine(kRule);
  for (int i = 0; i < kSliders; ++i) {
    console.PrintLine(kBlankRow);
    console.PrintLine(kTrack);
  }
  console.PrintLine(kBlankRow);
  console.SetColours(4, 7);
  for (int i = 1; i <= kSliders; ++i) {
    console.MoveCursor(SliderRow(i), knobs[static_cast<std::size_t>(i - 1)]);
    console.PrintText(kKnob);
  }
}

}  // namespace

void SlideControlScreen(Console& console) {
  std::array<int, kSliders> knobs;
  knobs.fill(kKnobStart);
  int selected = 1;
  console.ClearScreen();
  Draw(console, knobs);
  for (;;) {
    const std::string key = tools::NextKey(console);
    if (key == std::string{kEsc}) return;
    int& knob = knobs[static_cast<std::size_t>(selected - 1)];
    if (tools::IsKey(key, scan::kLeft)) knob = std::max(knob - 1, kKnobMin);
    if (tools::IsKey(key, scan::kRight)) knob = std::min(knob + 1, kKnobMax);
    if (tools::IsKey(key, scan::kUp)) selected = selected == 1 ? kSliders : selected - 1;
    if (tools::IsKey(key, scan::kDown)) selected = selected == kSliders ? 1 : selected + 1;
    Draw(console, knobs);
  }
}

}  // namespace vk
