// Ten horizontal sliders: Up and Down pick one, Left and Right move its knob.

#include <algorithm>
#include <array>
#include <string>

#include "console/console.hpp"
#include "console/draw.hpp"
#include "tools/screen_kit.hpp"
#include "tools/tools.hpp"

namespace vk {
namespace {

using draw::Repeat;

constexpr int kSliders = 10;
constexpr int kKnobMin = 5, kKnobMax = 73, kKnobStart = 38;

const std::string kTitle =
    "   S  L  I  D  I  N  G       C  O  N  T  R  O  L  S       S  E  C  T  I  O  N   ";
const std::string kRule = Repeat('-', 80);
const std::string kBlankRow = draw::Blanks(80);
const std::string kTrack = " " + Repeat(draw::kFullBlock, 3) + Repeat(draw::kMediumShade, 71) +
                           Repeat(draw::kFullBlock, 3) + "  ";
const std::string kKnob = Repeat(draw::kFullBlock, 4);

int SliderRow(int slider) {
  return 2 * slider + 2;
}

void Draw(Console& console, const std::array<int, kSliders>& knobs) {
  console.SetColours(1, 7);
  draw::PrintLineAt(console, 1, 1, kTitle);
  console.PrintLine(kRule);
  for (int i = 0; i < kSliders; ++i) {
    console.PrintLine(kBlankRow);
    console.PrintLine(kTrack);
  }
  console.PrintLine(kBlankRow);
  console.SetColours(4, 7);
  for (int i = 1; i <= kSliders; ++i) {
    draw::PrintAt(console, SliderRow(i), knobs[static_cast<std::size_t>(i - 1)], kKnob);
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
