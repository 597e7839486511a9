#include "app/application.hpp"

#include "actions/actions.hpp"
#include "app/main_loop.hpp"
#include "console/console.hpp"
#include "console/sound.hpp"
#include "sysinfo/screens.hpp"
#include "tools/tools.hpp"

namespace vk {

namespace {

using ToolScreen = void (*)(AppServices&);
using InfoScreen = void (*)(Console&, Machine&);

// Menu " D " items 1-8 (codes 31-38).
constexpr ToolScreen kToolScreens[] = {
    [](AppServices& s) { CalendarScreen(s.console); },
    [](AppServices& s) { ClockScreen(s.console, s.sound); },
    [](AppServices& s) { SlideControlScreen(s.console); },
    [](AppServices& s) { ButtonControlScreen(s.console); },
    [](AppServices& s) { VgaViewerScreen(s.console); },
    [](AppServices& s) { ColourChartScreen(s.console); },
    [](AppServices& s) { BarMeterScreen(s.console); },
    [](AppServices& s) { KeyCodeScreen(s.console); },
};

// Menu " T " items 1-8 (codes 191-198).
constexpr InfoScreen kInfoScreens[] = {
    HardwareScreen, MemoryScreen, VideoScreen,  DosScreen,
    MouseScreen,    ShellsScreen, DrivesScreen, NetworkScreen,
};

// Every other code handed here is a command action.
void RunHostAction(AppServices& services, SelectionCode code) {
  if (code >= 31 && code <= 38) {
    kToolScreens[code - 31](services);
  } else if (code >= 191 && code <= 198) {
    kInfoScreens[code - 191](services.console, services.machine);
  } else {
    RunCommandAction(code, services.console, services.interpreter);
  }
}

}  // namespace

int RunApplication(AppServices& services) {
  AppHost host{
      services.console,
      [&services](double frequency_hz, double ticks) {
        services.sound.PlayTone(frequency_hz, ticks);
      },
      [&services](SelectionCode code) { RunHostAction(services, code); },
      {},
  };
  return RunMainLoop(host);
}

}  // namespace vk
