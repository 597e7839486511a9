#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "app/catalogue.hpp"
#include "app/menu_engine.hpp"

namespace vk {

class Console;

// What the main loop runs on. Codes whose actions live in other subsystems
// (utilities, information screens, command actions) go to `run_host_action`.
struct AppHost {
  Console& console;
  ToneFn tone;
  std::function<void(SelectionCode)> run_host_action;
  std::filesystem::path settings_directory;  // where Menu.dat lives; empty: current directory
};

// Start-up (catalogue, settings or their recovery), then menu and action in
// turn until an exit item or Esc at the menu. Returns the exit status, 0.
int RunMainLoop(AppHost& host);

// The picture left standing after the exit items; the cursor ends on row 24, column 1.
void ClosingScreen(Console& console);

// Names a failed action on row 25 until a key (thrown away) or 3 seconds.
void ShowFailure(Console& console, std::string_view what);

}  // namespace vk
