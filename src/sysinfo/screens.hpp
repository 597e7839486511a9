#pragma once

// The information screens of menu " T ", one unit each. Each asks the probes,
// draws its framed page, waits for a key (consumed whole) and returns.

#include <array>

namespace vk {

class Console;
class Machine;

void HardwareScreen(Console& console, Machine& machine);
void MemoryScreen(Console& console, Machine& machine);
void VideoScreen(Console& console, Machine& machine);
void DosScreen(Console& console, Machine& machine);
void MouseScreen(Console& console, Machine& machine);
void ShellsScreen(Console& console, Machine& machine);
void DrivesScreen(Console& console, Machine& machine);
void NetworkScreen(Console& console, Machine& machine);

using InfoScreenFn = void (*)(Console& console, Machine& machine);

// Menu " T " items 1 to 8 (codes 191 to 198), in menu order.
inline constexpr std::array<InfoScreenFn, 8> kInfoScreens = {
    HardwareScreen, MemoryScreen, VideoScreen,  DosScreen,
    MouseScreen,    ShellsScreen, DrivesScreen, NetworkScreen,
};

}  // namespace vk
