// Placeholders until each screen has its own unit; delete an entry when its
// screen lands.
#include "tools/tools.hpp"

namespace vk {

void CalendarScreen(Console&) {}
void ClockScreen(Console&, SoundService&) {}
void SlideControlScreen(Console&) {}
void ButtonControlScreen(Console&) {}
void VgaViewerScreen(Console&) {}
void ColourChartScreen(Console&) {}
void BarMeterScreen(Console&) {}
void KeyCodeScreen(Console&) {}

}  // namespace vk
