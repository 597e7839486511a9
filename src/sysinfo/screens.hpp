#pragma once

// The information screens of menu " T ", one unit each. Each asks the probes,
// draws its framed page, waits for a key (consumed whole) and returns.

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

}  // namespace vk
