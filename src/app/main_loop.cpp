#include "app/main_loop.hpp"

#include <chrono>
#include <exception>
#include <string>

#include "app/settings.hpp"
#include "app/text_pages.hpp"
#include "app/text_util.hpp"
#include "console/console.hpp"
#include "console/failure.hpp"

namespace vk {

namespace {

constexpr std::string_view kClosingLines[5] = {
    "              Thank You For Using Professional Velkarion              ",
    "                Disk And File System  -  Version 4.01                 ",
    "              Your Dos Session Is Now Back In Your Hands              ",
    "    Menu Options Are Kept Only When Saved With  SAVE MENU OPTIONS     ",
    "                          Have A Good Day !                           ",
};

constexpr std::string_view kSummaryLines[16] = {
    " Professional Velkarion Gives You, From One Pull-Down Menu Bar:         ",
    "                                                                        ",
    "   - Help Pages, Warnings And The Keyboard Commands Of The Menus        ",
    "   - Colours, Fill Character, Bar Position, Time, Date And Blanking     ",
    "   - A Calendar, A Chiming Clock, Sliders, Buttons And Colour Charts    ",
    "   - An ASCII Table And A Keyboard Code Inspector                       ",
    "   - Making, Removing, Renaming And Listing Files And Directories       ",
    "   - File Attributes, Sorted Listings And Directory Trees               ",
    "   - Disk Formatting, Checking, Repair, Copy And Compare                ",
    "   - Paths, Environment, Verify, Labels, Assign And Backup              ",
    "   - Mode, Printer And Port Settings, Device Loading And Memory Tables  ",
    "   - Special Formats, Version Table, Prompt Styles And Program Shells   ",
    "   - Zip Archives, Whole Tree Copies And A Text File Viewer             ",
    "   - Eight System Information Screens, From Hardware To Network         ",
    "                                                                        ",
    " Start It Again Any Time From The Dos Prompt.                           ",
};

// What the main loop does with a selection code.
enum class Kind { kHelpPages, kEditor, kSave, kEnd, kNothing, kHost };

struct Dispatch {
  int first_code;
  int last_code;
  Kind kind;
};

constexpr Dispatch kDispatch[] = {
    {1, 6, Kind::kHelpPages}, {7, 7, Kind::kNothing},     {11, 14, Kind::kEditor},
    {15, 15, Kind::kSave},    {16, 19, Kind::kEditor},    {21, 21, Kind::kEnd},
    {22, 39, Kind::kHost},    {41, 69, Kind::kHost},      {71, 89, Kind::kHost},
    {91, 97, Kind::kHost},    {98, 98, Kind::kHelpPages}, {99, 99, Kind::kHost},
    {101, 129, Kind::kHost},  {131, 149, Kind::kHost},    {151, 169, Kind::kHost},
    {171, 189, Kind::kHost},  {191, 199, Kind::kHost},    {201, 229, Kind::kHost},
    {231, 231, Kind::kHost},  {232, 232, Kind::kEnd},
};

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

Kind KindOf(SelectionCode code) {
  for (const Dispatch& entry : kDispatch) {
    if (code >= entry.first_code && code <= entry.last_code) return entry.kind;
  }
  return Kind::kNothing;
}

void ShowHelpPages(Console& console, const MenuSettings& settings, SelectionCode code) {
  for (const HelpPage& help : kHelpPages) {
    if (help.code == code)
      ShowPage(console, settings, Page(help.page), help.first_row, PageKind::kHelp);
  }
}

MenuSettings LoadOrRecover(const std::filesystem::path& directory) {
  if (std::optional<MenuSettings> settings = LoadSettings(directory)) return *settings;
  const MenuSettings defaults;
  try {
    SaveSettings(defaults, directory);
  } catch (const ActionFailure&) {
    // A read-only directory: run on the defaults; the save item reports it.
  }
  return defaults;
}

// True when the program ends with this action.
bool RunAction(AppHost& host, MenuSettings& settings, SelectionCode code) {
  switch (KindOf(code)) {
    case Kind::kHelpPages:
      ShowHelpPages(host.console, settings, code);
      return false;
    case Kind::kEditor:
      RunSettingsEditor(code, host.console, settings);
      return false;
    case Kind::kSave:
      SaveSettings(settings, host.settings_directory);
      return false;
    case Kind::kEnd:
      ClosingScreen(host.console);
      return true;
    case Kind::kHost:
      if (host.run_host_action) host.run_host_action(code);
      return false;
    case Kind::kNothing:
      return false;
  }
  return false;
}

// An action that failed half-way may have left the graphics mode or the narrow
// width in force; the failure line and the menu need the 80-column text screen.
void RestoreTextMode(Console& console) {
  if (console.InGraphicsMode()) console.LeaveGraphicsMode();
  if (console.TextWidth() != 80) console.SetTextWidth(80);
}

}  // namespace

void ClosingScreen(Console& console) {
  const std::string stars(70, '*');
  console.ClearScreen();
  console.SetColours(7, 4);
  console.MoveCursor(1, 6);
  console.PrintLine(stars);
  for (int k = 0; k < 5; ++k) {
    console.MoveCursor(2 + k, 6);
    console.PrintLine(kClosingLines[k]);
  }
  console.MoveCursor(7, 6);
  console.PrintLine(stars);
  console.SetColours(1, 3);
  for (int k = 0; k < 16; ++k) {
    console.MoveCursor(8 + k, 5);
    console.PrintLine(kSummaryLines[k]);
  }
  console.SetColours(7, 1);
}

void ShowFailure(Console& console, std::string_view what) {
  std::string line = Concat({" ", what});
  for (char& c : line) {
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  }
  line.resize(80, ' ');
  console.SetColours(15, 4);
  console.MoveCursor(25, 1);
  console.PrintText(line);
  const Duration deadline = console.Clock().Monotonic() + std::chrono::seconds(3);
  for (Duration left = std::chrono::seconds(3); left > Duration::zero();
       left = deadline - console.Clock().Monotonic()) {
    if (console.WaitForKey(left)) {
      console.WaitKeyDiscard();
      return;
    }
  }
}

int RunMainLoop(AppHost& host) {
  const MenuCatalogue catalogue = FillCatalogue();
  MenuSettings settings = LoadOrRecover(host.settings_directory);
  for (;;) {
    const std::optional<SelectionCode> code =
        RunMenu(host.console, host.tone, catalogue, settings, kTopLineMessage);
    if (!code) {
      // Esc: the menu stands, and the shell's prompt comes on a line below it.
      host.console.LeaveBelowPicture();
      return 0;
    }
    try {
      if (RunAction(host, settings, *code)) break;
    } catch (const std::exception& failure) {
      RestoreTextMode(host.console);
      ShowFailure(host.console, failure.what());
    }
  }
  host.console.Flush();  // the closing screen stands, the cursor on its row 24
  return 0;
}

}  // namespace vk
