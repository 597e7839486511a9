#include "app/main_loop.hpp"

#include <chrono>
#include <string>

#include "app/application.hpp"
#include "app/dispatch.hpp"
#include "app/menu_engine.hpp"
#include "app/settings.hpp"
#include "app/text_util.hpp"
#include "console/console.hpp"
#include "console/failure.hpp"
#include "console/sound.hpp"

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

int RunApplication(AppServices& services) {
  const MenuCatalogue catalogue = FillCatalogue();
  MenuSettings settings = LoadOrRecover(services.settings_directory);
  const ToneFn tone = [&services](double frequency_hz, double ticks) {
    services.sound.PlayTone(frequency_hz, ticks);
  };
  for (;;) {
    const std::optional<SelectionCode> code =
        RunMenu(services.console, tone, catalogue, settings, kTopLineMessage);
    if (!code) {
      // Esc: the menu stands, and the shell's prompt comes on a line below it.
      services.console.LeaveBelowPicture();
      return 0;
    }
    try {
      if (RunAction(services, settings, *code) == AfterAction::kEnd) break;
    } catch (const ActionFailure& failure) {
      RestoreTextMode(services.console);
      ShowFailure(services.console, failure.what());
    }
  }
  services.console.HoldPicture();  // the closing screen stands, the cursor on its row 24
  return 0;
}

}  // namespace vk
