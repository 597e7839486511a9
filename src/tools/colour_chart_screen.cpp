// A framed chart of 112 colour swatches, seven backgrounds by sixteen
// foregrounds; the arrows move the red box, Enter names its position.

#include <array>
#include <string>

#include "console/console.hpp"
#include "tools/screen_kit.hpp"
#include "tools/tools.hpp"

namespace vk {
namespace {

using tools::Run;
namespace cp = tools::cp;

constexpr int kSwatchRows = 7, kSwatchColumns = 16;
// Background 6 is not used; 8 shows as black.
constexpr std::array<int, kSwatchRows> kBackgrounds = {1, 2, 3, 4, 5, 7, 8};
constexpr int kBoxTopMin = 4, kBoxTopMax = 16, kBoxLeftMin = 7, kBoxLeftMax = 67;
constexpr std::size_t kReportWidth = 37;  // the longest report, so a shorter one wipes it

struct BoxPosition {
  int row = kBoxTopMin;
  int column = kBoxLeftMin;
};

std::string FrameEdge(char left, char right) {
  return std::string{left} + Run(cp::kDoubleHorizontal, 78) + right;
}
std::string FrameText(const std::string& inner) {
  return std::string{cp::kDoubleVertical} + inner + cp::kDoubleVertical;
}

void DrawFrame(Console& console) {
  const std::string empty = FrameText(Run(' ', 78));
  const std::string rule = FrameEdge(cp::kDoubleTeeRight, cp::kDoubleTeeLeft);
  console.PrintLine(FrameEdge(cp::kDoubleTopLeft, cp::kDoubleTopRight));
  console.PrintLine(
      FrameText("       C  O  L  O  R      S  E  L  E  C  T  I  O  N     C  H  A  R  T         "));
  console.PrintLine(rule);
  for (int row = 4; row <= 18; ++row) console.PrintLine(empty);
  console.PrintLine(rule);
  console.PrintLine(
      FrameText("       USE THE ARROW KEYS TO SELECT THE COLOR THE HIT THE ENTER KEY!          "));
  console.PrintLine(empty);
  console.PrintLine(FrameEdge(cp::kDoubleBottomLeft, cp::kDoubleBottomRight));
}

void DrawSwatches(Console& console) {
  for (int i = 1; i <= kSwatchRows; ++i) {
    for (int j = 1; j <= kSwatchColumns; ++j) {
      console.SetColours(j, kBackgrounds[static_cast<std::size_t>(i - 1)]);
      console.MoveCursor(2 * i + 3, 4 * j + 4);
      console.PrintText(std::string{' ', cp::kFullBlock, ' '});
    }
  }
}

void DrawBox(Console& console, BoxPosition at, int foreground) {
  console.SetColours(foreground, 7);
  const std::string bar = Run(cp::kDoubleHorizontal, 3);
  console.MoveCursor(at.row, at.column);
  console.PrintText(cp::kDoubleTopLeft + bar + cp::kDoubleTopRight);
  console.MoveCursor(at.row + 1, at.column);
  console.PrintText(cp::kDoubleVertical + std::string("   ") + cp::kDoubleVertical);
  console.MoveCursor(at.row + 2, at.column);
  console.PrintText(cp::kDoubleBottomLeft + bar + cp::kDoubleBottomRight);
}

BoxPosition Moved(BoxPosition at, const std::string& key) {
  if (tools::IsKey(key, scan::kUp)) at.row -= 2;
  if (tools::IsKey(key, scan::kDown)) at.row += 2;
  if (tools::IsKey(key, scan::kLeft)) at.column -= 4;
  if (tools::IsKey(key, scan::kRight)) at.column += 4;
  if (at.row < kBoxTopMin) at.row = kBoxTopMax;
  if (at.row > kBoxTopMax) at.row = kBoxTopMin;
  if (at.column < kBoxLeftMin) at.column = kBoxLeftMax;
  if (at.column > kBoxLeftMax) at.column = kBoxLeftMin;
  return at;
}

bool IsArrow(const std::string& key) {
  return tools::IsKey(key, scan::kUp) || tools::IsKey(key, scan::kDown) ||
         tools::IsKey(key, scan::kLeft) || tools::IsKey(key, scan::kRight);
}

void Report(Console& console, BoxPosition at) {
  console.MoveCursor(21, 20);
  console.SetColours(9, 7);
  console.PrintLine(tools::PadTo("You have selected color code:" + Console::NumberText(at.row) +
                                     " " + Console::NumberText(at.column) + " ",
                                 kReportWidth));
}

}  // namespace

void ColourChartScreen(Console& console) {
  console.SetColours(1, 7);
  console.ClearScreen();
  DrawFrame(console);
  BoxPosition box;
  DrawSwatches(console);
  DrawBox(console, box, 4);
  DrawSwatches(console);
  for (;;) {
    const std::string key = tools::NextKey(console);
    if (key == std::string{kEsc}) return;
    if (IsArrow(key)) {
      const BoxPosition previous = box;
      box = Moved(box, key);
      DrawBox(console, previous, 7);
      DrawBox(console, box, 4);
      console.SetColours(1, 7);
      DrawSwatches(console);
    } else if (key == std::string{kEnter}) {
      Report(console, box);
    }
  }
}

}  // namespace vk
