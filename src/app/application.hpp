#pragma once

#include "app/settings_location.hpp"

namespace vk {

class Console;
class SoundService;
class CommandInterpreter;
class Machine;
class PathRenamer;

// What the application and every action run on: the host services built by
// src/main.cpp (fakes in the tests) and where the program's files live.
struct AppServices {
  Console& console;
  SoundService& sound;
  CommandInterpreter& interpreter;
  Machine& machine;
  PathRenamer& renamer;
  SettingsLocation settings = {};
};

// Start-up (catalogue, settings or their recovery), then menu and action in
// turn until an exit item or Esc at the menu. Returns the exit status, 0.
// Only an ActionFailure ends an action quietly; any other exception leaves.
int RunApplication(AppServices& services);

}  // namespace vk
