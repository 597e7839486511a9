#pragma once

namespace vk {

class Console;
class SoundService;
class CommandInterpreter;
class Machine;

// The host services the application runs on, built by src/main.cpp.
struct AppServices {
  Console& console;
  SoundService& sound;
  CommandInterpreter& interpreter;
  Machine& machine;
};

// Start-up, then the main loop until an exit item or Esc at the menu.
// Returns the exit status (always 0).
int RunApplication(AppServices& services);

}  // namespace vk
