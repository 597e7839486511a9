// One colour of the 256-colour palette over most of the graphics screen:
// stepped by hand, drawn at random, or scanned through automatically.

#include <chrono>
#include <cmath>
#include <string>

#include "console/console.hpp"
#include "console/draw.hpp"
#include "tools/screen_kit.hpp"
#include "tools/tools.hpp"

namespace vk {
namespace {

using namespace std::chrono_literals;

constexpr int kStartColour = 100;
constexpr int kManualMin = 1, kManualMax = 247, kScanMax = 246;
constexpr int kGridWidth = 40;
// Random colours change twenty times a second: visibly fast, yet each one
// stands for several display frames.
constexpr auto kRandomPause = 50ms;
// Each scanned colour stands a little over one display frame (flushes come
// at most every 16 ms).
constexpr auto kScanPause = 20ms;

enum class Mode { kManual, kRandom, kScan, kLeave };

// Rows are rewritten whole, so nothing of a longer earlier text remains.
void PrintRow(Console& console, int row, const std::string& text) {
  draw::PrintAt(console, row, 1, draw::PadTo(text, kGridWidth));
}

void ShowColour(Console& console, int colour, const char* hint) {
  PrintRow(console, 1, "  256 COLOR VGA VIEWER.  NUMBER: " + Console::NumberText(colour) + " ");
  PrintRow(console, 2, hint);
  console.FillBox(1, 30, 319, 190, colour);
}

Mode Manual(Console& console, int& colour) {
  ShowColour(console, colour, " Use arrow keys to change color number.");
  PrintRow(console, 3, " <ESC> Exit, <A> Auto Scan, <R> Random.");
  const std::string key = tools::UpperKey(tools::NextKey(console));
  if (key == std::string{kEsc}) return Mode::kLeave;
  if (tools::IsKey(key, scan::kUp)) ++colour;
  if (tools::IsKey(key, scan::kDown)) --colour;
  if (colour < kManualMin) colour = kManualMin;
  if (colour > kManualMax) colour = kManualMax;
  if (key == "R") return Mode::kRandom;
  if (key == "A") return Mode::kScan;
  return Mode::kManual;
}

void RandomColours(Console& console, int& colour) {
  for (;;) {
    colour = static_cast<int>(std::floor(kScanMax * console.Random())) + 1;
    ShowColour(console, colour, "  Use the <ESC> for the main menu.");
    if (console.PollKey() == std::string{kEsc}) return;
    console.WaitForKey(kRandomPause);
  }
}

void AutoScan(Console& console, int& colour) {
  for (colour = 1; colour <= kScanMax; ++colour) {
    ShowColour(console, colour, "  Use the <ESC> key for the main menu.");
    if (console.PollKey() == std::string{kEsc}) return;
    console.WaitForKey(kScanPause);
  }
  colour = kStartColour;
}

}  // namespace

void VgaViewerScreen(Console& console) {
  console.EnterGraphicsMode();
  int colour = kStartColour;
  for (Mode mode = Mode::kManual; mode != Mode::kLeave;) {
    if (mode == Mode::kRandom) RandomColours(console, colour);
    if (mode == Mode::kScan) AutoScan(console, colour);
    mode = Manual(console, colour);
  }
  console.LeaveGraphicsMode();
}

}  // namespace vk
