#include "app/main_loop.hpp"

#include <chrono>
#include <string>

#include "app/application.hpp"
#include "app/dispatch.hpp"
#include "app/menu_engine.hpp"
#include "app/options_file.hpp"
#include "app/settings.hpp"
#include "app/text_util.hpp"
#include "console/console.hpp"
#include "console/cp437.hpp"
#include "console/draw.hpp"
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
  draw::PrintLineAt(console, 1, 6, stars);
  for (int k = 0; k < 5; ++k) {
    draw::PrintLineAt(console, 2 + k, 6, kClosingLines[k]);
  }
  draw::PrintLineAt(console, 7, 6, stars);
  console.SetColours(1, 3);
  for (int k = 0; k < 16; ++k) {
    draw::PrintLineAt(console, 8 + k, 5, kSummaryLines[k]);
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
  draw::PrintAt(console, 25, 1, line);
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
  MenuCatalogue catalogue = FillCatalogue();
  RunState run{LoadOrRecoverSettings(services.settings), ReadUserOptions(services.settings)};
  ApplyOptionLabels(catalogue, run.options);
  if (!run.options.problems.empty()) {
    // The first problem of the user's options file, over the first menu.
    PaintMenu(services.console, catalogue, run.settings, kTopLineMessage);
    ShowFailure(services.console, ProblemText(kOptionsFileName, run.options.problems.front()));
  }
  const ToneFn tone = [&services](double frequency_hz, double ticks) {
    services.sound.PlayTone(frequency_hz, ticks);
  };
  for (;;) {
    const std::optional<SelectionCode> code =
        RunMenu(services.console, tone, catalogue, run.settings, kTopLineMessage);
    if (!code) {
      // Esc: the menu stands, and the shell's prompt comes on a line below it.
      services.console.LeaveBelowPicture();
      return 0;
    }
    try {
      if (RunAction(services, run, *code) == AfterAction::kEnd) break;
    } catch (const ActionFailure& failure) {
      RestoreTextMode(services.console);
      ShowFailure(services.console, failure.what());
    }
  }
  services.console.HoldPicture();  // the closing screen stands, the cursor on its row 24
  return 0;
}

}  // namespace vk
