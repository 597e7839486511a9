#pragma once

// The utility screens of menu " D ", one unit each. Each runs until its exit
// key and returns to the menu.

namespace vk {

class Console;
class SoundService;

void CalendarScreen(Console& console);
void ClockScreen(Console& console, SoundService& sound);
void SlideControlScreen(Console& console);
void ButtonControlScreen(Console& console);
void VgaViewerScreen(Console& console);
void ColourChartScreen(Console& console);
void BarMeterScreen(Console& console);
void KeyCodeScreen(Console& console);

}  // namespace vk
