#include "app/dispatch.hpp"

#include <array>
#include <stdexcept>
#include <string>

#include "actions/actions.hpp"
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

AfterAction HelpPages(AppServices& services, RunState& run, SelectionCode code) {
  bool shown = false;
  for (const HelpPage& help : kHelpPages) {
    if (help.code != code) continue;
    ShowPage(services.console, run.settings, Page(help.page), help.first_row, PageKind::kHelp);
    shown = true;
  }
  if (!shown) NoAction(code);
  return AfterAction::kMenu;
}

AfterAction Nothing(AppServices&, RunState&, SelectionCode) {
  return AfterAction::kMenu;
}

AfterAction Editor(AppServices& services, RunState& run, SelectionCode code) {
  if (!RunSettingsEditor(code, services.console, run.settings)) NoAction(code);
  return AfterAction::kMenu;
}

AfterAction Save(AppServices& services, RunState& run, SelectionCode) {
  SaveSettings(run.settings, services.settings);
  return AfterAction::kMenu;
}

AfterAction End(AppServices& services, RunState&, SelectionCode) {
  ClosingScreen(services.console);
  return AfterAction::kEnd;
}

// The command actions of one action table.
template <const ActionTable& (*kTable)()>
AfterAction Command(AppServices& services, RunState&, SelectionCode code) {
  if (!RunCommandAction(kTable(), code, services.console, services.interpreter)) NoAction(code);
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

AfterAction Tool(AppServices& services, RunState&, SelectionCode code) {
  const auto index = static_cast<std::size_t>(code - kFirstTool);
  if (code < kFirstTool || index >= kToolScreens.size()) NoAction(code);
  kToolScreens[index](services);
  return AfterAction::kMenu;
}

AfterAction Info(AppServices& services, RunState&, SelectionCode code) {
  const auto index = static_cast<std::size_t>(code - kFirstInfoScreen);
  if (code < kFirstInfoScreen || index >= kInfoScreens.size()) NoAction(code);
  kInfoScreens[index](services.console, services.machine);
  return AfterAction::kMenu;
}

// A reserved slot runs the user's entry for it; without one, the reserved
// item of the table, which does nothing.
AfterAction UserOption(AppServices& services, RunState& run, SelectionCode code) {
  if (FindOptionSlot(code) == nullptr) NoAction(code);
  if (const UserAction* action = run.options.Find(code)) {
    RunUserAction(*action, services.console, services.interpreter);
    return AfterAction::kMenu;
  }
  return Command<ArchiveActions>(services, run, code);
}

// Menu " W " item 9 shows its notice until every reserved slot is filled.
AfterAction SystemInfo(AppServices& services, RunState& run, SelectionCode code) {
  if (!run.options.EverySlotFilled()) return Command<ArchiveActions>(services, run, code);
  GatherSystemInfo(services.console, services.machine);
  return AfterAction::kMenu;
}

constexpr DispatchEntry kDispatch[] = {
    {1, 6, HelpPages},
    {7, 7, Nothing},  // the reserved slot of menu " A "
    {11, 14, Editor},
    {15, 15, Save},
    {16, 19, Editor},
    {21, 21, End},
    {22, 29, Command<SystemActions>},
    {31, 38, Tool},
    {39, 39, Command<SystemActions>},
    {41, 69, Command<FileActions>},
    {71, 89, Command<DiskActions>},
    {91, 97, Command<UtilityActions>},
    {98, 98, HelpPages},
    {99, 99, Command<UtilityActions>},
    {101, 129, Command<UtilityActions>},
    {131, 149, Command<FormatActions>},
    {151, 169, Command<VersionPortActions>},
    {171, 181, Command<ArchiveActions>},
    {182, 189, UserOption},
    {191, 198, Info},
    {199, 199, UserOption},
    {201, 228, UserOption},
    {229, 229, SystemInfo},
    {231, 231, Command<SystemActions>},
    {232, 232, End},
};

}  // namespace

std::span<const DispatchEntry> DispatchTable() {
  return kDispatch;
}

AfterAction RunAction(AppServices& services, RunState& run, SelectionCode code) {
  for (const DispatchEntry& entry : kDispatch) {
    if (code >= entry.first_code && code <= entry.last_code)
      return entry.handler(services, run, code);
  }
  NoAction(code);
}

}  // namespace vk
