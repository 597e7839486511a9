#include "app/dispatch.hpp"

#include <array>
#include <stdexcept>
#include <string>

#include "actions/action_tables.hpp"
#include "actions/command_runner.hpp"
#include "actions/user_actions.hpp"
#include "app/main_loop.hpp"
#include "app/settings.hpp"
#include "app/system_report.hpp"
#include "app/text_pages.hpp"
#include "console/console.hpp"
#include "console/sound.hpp"
#include "sysinfo/screens.hpp"
#include "tools/tools.hpp"

namespace vk {

namespace {

[[noreturn]] void Fault(SelectionCode code, const char* what) {
  throw std::logic_error("selection code " + std::to_string(code) + " " + what);
}

[[noreturn]] void NoAction(SelectionCode code) {
  Fault(code, "has no action");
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

AfterAction HelpPages(AppServices& services, RunState& run, const ActionCall& call) {
  bool shown = false;
  for (const HelpPage& help : kHelpPages) {
    if (help.code != call.code) continue;
    ShowPage(services.console, run.settings, Page(help.page), help.first_row, PageKind::kHelp);
    shown = true;
  }
  if (!shown) NoAction(call.code);
  return AfterAction::kMenu;
}

AfterAction Nothing(AppServices&, RunState&, const ActionCall&) {
  return AfterAction::kMenu;
}

AfterAction Editor(AppServices& services, RunState& run, const ActionCall& call) {
  if (!RunSettingsEditor(call.code, services.console, run.settings)) NoAction(call.code);
  return AfterAction::kMenu;
}

AfterAction Save(AppServices& services, RunState& run, const ActionCall&) {
  SaveSettings(run.settings, services.settings);
  return AfterAction::kMenu;
}

AfterAction End(AppServices& services, RunState&, const ActionCall&) {
  ClosingScreen(services.console);
  return AfterAction::kEnd;
}

// Runs `action` through the command runner.
AfterAction Command(AppServices& services, const CommandAction& action) {
  CommandRunner(services.console, services.interpreter, services.renamer).Perform(action.steps);
  return AfterAction::kMenu;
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

AfterAction Tool(AppServices& services, RunState&, const ActionCall& call) {
  const auto index = static_cast<std::size_t>(call.code - kFirstTool);
  if (call.code < kFirstTool || index >= kToolScreens.size()) NoAction(call.code);
  kToolScreens[index](services);
  return AfterAction::kMenu;
}

AfterAction Info(AppServices& services, RunState&, const ActionCall& call) {
  const auto index = static_cast<std::size_t>(call.code - kFirstInfoScreen);
  if (call.code < kFirstInfoScreen || index >= kInfoScreens.size()) NoAction(call.code);
  kInfoScreens[index](services.console, services.machine);
  return AfterAction::kMenu;
}

// A reserved slot runs the user's entry for it; without one, the reserved
// item of the table, which does nothing.
AfterAction UserOption(AppServices& services, RunState& run, const ActionCall& call) {
  if (FindOptionSlot(call.code) == nullptr) NoAction(call.code);
  if (const UserAction* action = run.options.Find(call.code)) {
    RunUserAction(*action, services.console, services.interpreter, services.renamer);
    return AfterAction::kMenu;
  }
  return Command(services, *call.table_action);
}

// Menu " W " item 9 shows its notice until every reserved slot is filled.
AfterAction SystemInfo(AppServices& services, RunState& run, const ActionCall& call) {
  if (!run.options.EverySlotFilled()) return Command(services, *call.table_action);
  GatherSystemInfo(services.console, services.machine);
  return AfterAction::kMenu;
}

// The application's own actions; any other code with an action is a command
// action's, by the code it stands under in its table. A range kInFront of
// its table's actions decides for each code whether to run the table's.
constexpr DispatchEntry kDispatch[] = {
    {1, 6, HelpPages},                 // menu " A " items 1-6
    {7, 7, Nothing},                   // the reserved slot of menu " A "
    {11, 14, Editor},                  // menu " B " items 1-4
    {15, 15, Save},                    // menu " B " item 5
    {16, 19, Editor},                  // menu " B " items 6-9
    {21, 21, End},                     // menu " C " item 1
    {31, 38, Tool},                    // menu " D " items 1-8
    {98, 98, HelpPages},               // the debug page, menu " J " item 8
    {182, 189, UserOption, kInFront},  // menu " S " items 2-9
    {191, 198, Info},                  // menu " T " items 1-8
    {199, 199, UserOption, kInFront},  // menu " T " item 9
    {201, 209, UserOption, kInFront},  // menu " U "
    {211, 219, UserOption, kInFront},  // menu " V "
    {221, 228, UserOption, kInFront},  // menu " W " items 1-8
    {229, 229, SystemInfo, kInFront},  // menu " W " item 9
    {232, 232, End},                   // menu " X " item 2
};

// What runs one code: the application's handler when a range covers it, the
// action tables' action for it, both when the range stands in front of the
// table, neither when the code has no action.
struct Route {
  const DispatchEntry* entry = nullptr;
  const CommandAction* command = nullptr;
};

// Every code a menu slot can give (menu index x 10 + item).
using Routes = std::array<Route, static_cast<std::size_t>(kMenuSlots) * 10>;

Route& SlotOf(Routes& routes, SelectionCode code) {
  const auto index = static_cast<std::size_t>(code);
  if (code < 0 || index >= routes.size()) Fault(code, "is no menu slot's");
  return routes[index];
}

// The ranges first, then the tables' actions; a code claimed twice (but for
// a range in front of its table), or a range in front of nothing, is a fault.
Routes BuildRoutes() {
  Routes routes{};
  for (const DispatchEntry& entry : kDispatch) {
    for (SelectionCode code = entry.first_code; code <= entry.last_code; ++code) {
      Route& route = SlotOf(routes, code);
      if (route.entry != nullptr) Fault(code, "has two handlers");
      route.entry = &entry;
    }
  }
  for (const ActionTable* table : ActionTables()) {
    for (const CommandAction& action : *table) {
      Route& route = SlotOf(routes, action.code);
      if (route.command != nullptr || (route.entry != nullptr && !route.entry->in_front_of_table))
        Fault(action.code, "has two actions");
      route.command = &action;
    }
  }
  for (std::size_t index = 0; index < routes.size(); ++index) {
    const Route& route = routes[index];
    if (route.entry != nullptr && route.entry->in_front_of_table && route.command == nullptr)
      Fault(static_cast<SelectionCode>(index), "has no table action behind its handler");
  }
  return routes;
}

}  // namespace

std::span<const DispatchEntry> DispatchTable() {
  return kDispatch;
}

AfterAction RunAction(AppServices& services, RunState& run, SelectionCode code) {
  static const Routes routes = BuildRoutes();
  const auto index = static_cast<std::size_t>(code);
  if (code < 0 || index >= routes.size()) NoAction(code);
  const Route& route = routes[index];
  if (route.entry != nullptr) return route.entry->handler(services, run, {code, route.command});
  if (route.command != nullptr) return Command(services, *route.command);
  NoAction(code);
}

}  // namespace vk
