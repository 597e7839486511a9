#pragma once

#include <filesystem>

namespace vk {

class Console;
class SoundService;
class CommandInterpreter;
class Machine;

// What the application and every action run on: the host services built by
// src/main.cpp (fakes in the tests) and where the settings file lives.
struct AppServices {
  Console& console;
  SoundService& sound;
  CommandInterpreter& interpreter;
  Machine& machine;
  std::filesystem::path settings_directory = {};  // empty: the current directory
  std::filesystem::path options_file = {};        // the user's options file; empty: none
};

// Start-up (catalogue, settings or their recovery), then menu and action in
// turn until an exit item or Esc at the menu. Returns the exit status, 0.
// Only an ActionFailure ends an action quietly; any other exception leaves.
int RunApplication(AppServices& services);

}  // namespace vk
