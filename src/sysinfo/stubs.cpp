// Placeholders until each screen has its own unit; delete an entry when its
// screen lands.
#include "sysinfo/screens.hpp"

namespace vk {

void HardwareScreen(Console&, Machine&) {}
void MemoryScreen(Console&, Machine&) {}
void VideoScreen(Console&, Machine&) {}
void DosScreen(Console&, Machine&) {}
void MouseScreen(Console&, Machine&) {}
void ShellsScreen(Console&, Machine&) {}
void DrivesScreen(Console&, Machine&) {}
void NetworkScreen(Console&, Machine&) {}

}  // namespace vk
