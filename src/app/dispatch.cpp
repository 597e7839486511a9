#include "app/dispatch.hpp"

#include <array>
#include <stdexcept>
#include <string>

#include "actions/action_tables.hpp"
#include "actions/command_runner.hpp"
#include "app/main_loop.hpp"
#include "app/settings.hpp"
#include "app/text_pages.hpp"
#include "console/console.hpp"
#include "console/sound.hpp"
#include "sysinfo/screens.hpp"
#include "tools/tools.hpp"

namespace vk {

namespace {

[[noreturn]] void NoAction(SelectionCode code) {
  throw std::logic_error("selection code " + std::to_string(code) + " has no action");
}

struct HelpPage {
  SelectionCode code;
  PageId page;
  int first_row;
};

// In showing order: code 1 shows two pages.
constexpr HelpPage kHelpPages[] = {
    {1, PageId::AboutPage1, 6},   {1, PageId::AboutPage2, 6},     {2, PageId::KeysPage, 9},
    {3, PageId::HeritagePage, 6}, {4, PageId::DisclaimerPage, 6}, {5, PageId::WarningPage, 6},
    {6, PageId::ReadmePage, 6},   {98, PageId::DebugPage, 6},
};

AfterAction HelpPages(AppServices& services, MenuSettings& settings, SelectionCode code) {
  bool shown = false;
  for (const HelpPage& help : kHelpPages) {
    if (help.code != code) continue;
    ShowPage(services.console, settings, Page(help.page), help.first_row, PageKind::kHelp);
    shown = true;
  }
  if (!shown) NoAction(code);
  return AfterAction::kMenu;
}

AfterAction Nothing(AppServices&, MenuSettings&, SelectionCode) {
  return AfterAction::kMenu;
}

AfterAction Editor(AppServices& services, MenuSettings& settings, SelectionCode code) {
  if (!RunSettingsEditor(code, services.console, settings)) NoAction(code);
  return AfterAction::kMenu;
}

AfterAction Save(AppServices& services, MenuSettings& settings, SelectionCode) {
  SaveSettings(settings, services.settings);
  return AfterAction::kMenu;
}

AfterAction End(AppServices& services, MenuSettings&, SelectionCode) {
  ClosingScreen(services.console);
  return AfterAction::kEnd;
}

using ToolScreen = void (*)(AppServices&);

// Menu " D " items 1-8, from code 31.
constexpr SelectionCode kFirstTool = 31;
constexpr std::array<ToolScreen, 8> kToolScreens = {
    [](AppServices& s) { CalendarScreen(s.console); },
    [](AppServices& s) { ClockScreen(s.console, s.sound); },
    [](AppServices& s) { SlideControlScreen(s.console); },
    [](AppServices& s) { ButtonControlScreen(s.console); },
    [](AppServices& s) { VgaViewerScreen(s.console); },
    [](AppServices& s) { ColourChartScreen(s.console); },
    [](AppServices& s) { BarMeterScreen(s.console); },
    [](AppServices& s) { KeyCodeScreen(s.console); },
};

constexpr SelectionCode kFirstInfoScreen = 191;

AfterAction Tool(AppServices& services, MenuSettings&, SelectionCode code) {
  const auto index = static_cast<std::size_t>(code - kFirstTool);
  if (code < kFirstTool || index >= kToolScreens.size()) NoAction(code);
  kToolScreens[index](services);
  return AfterAction::kMenu;
}

AfterAction Info(AppServices& services, MenuSettings&, SelectionCode code) {
  const auto index = static_cast<std::size_t>(code - kFirstInfoScreen);
  if (code < kFirstInfoScreen || index >= kInfoScreens.size()) NoAction(code);
  kInfoScreens[index](services.console, services.machine);
  return AfterAction::kMenu;
}

// The application's own actions; any other code is a command action's, by the
// code it stands under in its table.
constexpr DispatchEntry kDispatch[] = {
    {1, 6, HelpPages},    // menu " A " items 1-6
    {7, 7, Nothing},      // the reserved slot of menu " A "
    {11, 14, Editor},     // menu " B " items 1-4
    {15, 15, Save},       // menu " B " item 5
    {16, 19, Editor},     // menu " B " items 6-9
    {21, 21, End},        // menu " C " item 1
    {31, 38, Tool},       // menu " D " items 1-8
    {98, 98, HelpPages},  // the debug page, menu " J " item 8
    {191, 198, Info},     // menu " T " items 1-8
    {232, 232, End},      // menu " X " item 2
};

// What runs one code: a handler of the application's own or a command
// action; neither when the code has no action.
struct Route {
  ActionHandler handler = nullptr;
  const CommandAction* command = nullptr;
};

// Every code a menu slot can give (menu index x 10 + item).
using Routes = std::array<Route, static_cast<std::size_t>(kMenuSlots) * 10>;

void Claim(Routes& routes, SelectionCode code, Route route) {
  const auto index = static_cast<std::size_t>(code);
  if (code < 0 || index >= routes.size())
    throw std::logic_error("selection code " + std::to_string(code) + " is no menu slot's");
  Route& slot = routes[index];
  if (slot.handler != nullptr || slot.command != nullptr)
    throw std::logic_error("selection code " + std::to_string(code) + " has two actions");
  slot = route;
}

Routes BuildRoutes() {
  Routes routes{};
  for (const DispatchEntry& entry : kDispatch) {
    for (SelectionCode code = entry.first_code; code <= entry.last_code; ++code)
      Claim(routes, code, {entry.handler, nullptr});
  }
  for (const ActionTable* table : ActionTables()) {
    for (const CommandAction& action : *table) Claim(routes, action.code, {nullptr, &action});
  }
  return routes;
}

}  // namespace

std::span<const DispatchEntry> DispatchTable() {
  return kDispatch;
}

AfterAction RunAction(AppServices& services, MenuSettings& settings, SelectionCode code) {
  static const Routes routes = BuildRoutes();
  const auto index = static_cast<std::size_t>(code);
  if (code < 0 || index >= routes.size()) NoAction(code);
  const Route& route = routes[index];
  if (route.command != nullptr) {
    CommandRunner(services.console, services.interpreter).Perform(route.command->steps);
    return AfterAction::kMenu;
  }
  if (route.handler == nullptr) NoAction(code);
  return route.handler(services, settings, code);
}

}  // namespace vk
