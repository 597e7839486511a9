// A framed chart of 112 colour swatches, seven backgrounds by sixteen
// foregrounds; the arrows move the red box, Enter names its position.

#include <array>
#include <string>

#include "console/console.hpp"
#include "console/draw.hpp"
#include "tools/screen_kit.hpp"
#include "tools/tools.hpp"

namespace vk {
namespace {

constexpr const draw::LineGlyphs& kLine = draw::kDoubleLine;

constexpr int kSwatchRows = 7, kSwatchColumns = 16;
// Background 6 is not used; 8 shows as black.
constexpr std::array<int, kSwatchRows> kBackgrounds = {1, 2, 3, 4, 5, 7, 8};
constexpr int kBoxTopMin = 4, kBoxTopMax = 16, kBoxLeftMin = 7, kBoxLeftMax = 67;
constexpr std::size_t kReportWidth = 37;  // the longest report, so a shorter one wipes it

struct BoxPosition {
  int row = kBoxTopMin;
  int column = kBoxLeftMin;
};

std::string FrameText(const std::string& inner) {
  return kLine.vertical + inner + kLine.vertical;
}

// Rows 1 to 22: the double frame, the title row, the two rules and the hint.
void DrawFrame(Console& console) {
  draw::DrawBox(console, {1, 1, 22, 80}, draw::LineStyle::kDouble);
  for (int row : {3, 19}) {
    draw::PrintAt(console, row, 1,
                  draw::EdgeRow(kLine.tee_right, kLine.horizontal, 78, kLine.tee_left));
  }
  draw::PrintAt(
      console, 2, 1,
      FrameText("       C  O  L  O  R      S  E  L  E  C  T  I  O  N     C  H  A  R  T         "));
  draw::PrintAt(
      console, 20, 1,
      FrameText("       USE THE ARROW KEYS TO SELECT THE COLOR THE HIT THE ENTER KEY!          "));
}

void DrawSwatches(Console& console) {
  for (int i = 1; i <= kSwatchRows; ++i) {
    for (int j = 1; j <= kSwatchColumns; ++j) {
      console.SetColours(j, kBackgrounds[static_cast<std::size_t>(i - 1)]);
      draw::PrintAt(console, 2 * i + 3, 4 * j + 4, std::string{' ', draw::kFullBlock, ' '});
    }
  }
}

void DrawBox(Console& console, BoxPosition at, int foreground) {
  console.SetColours(foreground, 7);
  draw::DrawBox(console, {at.row, at.column, 3, 5}, draw::LineStyle::kDouble);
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
  console.SetColours(9, 7);
  draw::PrintLineAt(console, 21, 20,
                    draw::PadTo("You have selected color code:" + Console::NumberText(at.row) +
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
