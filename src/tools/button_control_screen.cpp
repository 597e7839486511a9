// A grid of 21 push buttons in three columns of seven; the arrows move the
// marker, Enter on the first button shows it picked.

#include <array>
#include <string>

#include "console/console.hpp"
#include "console/draw.hpp"
#include "tools/screen_kit.hpp"
#include "tools/tools.hpp"

namespace vk {
namespace {

using draw::Repeat;
constexpr const draw::LineGlyphs& kLine = draw::kDoubleLine;

constexpr int kButtonRows = 7, kButtonColumns = 3;
constexpr std::array<int, kButtonColumns> kSquareColumns = {5, 31, 57};

const std::string H(1, kLine.vertical);

std::string OuterEdge(char left, char tee, char right) {
  return " " + std::string{left} + Repeat(kLine.horizontal, 24) + tee +
         Repeat(kLine.horizontal, 25) + tee + Repeat(kLine.horizontal, 24) + right;
}

std::string BoxEdges(char left, char tee, char right) {
  const auto box = [&](int tail) {
    return std::string{left} + Repeat(kLine.horizontal, 4) + tee + Repeat(kLine.horizontal, tail) +
           right;
  };
  return " " + H + " " + box(15) + " " + H + "  " + box(15) + " " + H + "  " + box(14) + " " + H;
}

std::string Label(int number) {
  return "OPTION  " + draw::ZeroPadded(number, 3);
}

std::string LabelLine(int row) {
  const std::string square = H + Repeat(draw::kFullBlock, 4) + H;
  std::string line = " " + H + " ";
  for (int column = 1; column <= kButtonColumns; ++column) {
    if (column > 1) line += "  ";
    line += square;
    line += "  ";
    line += Label(7 * (column - 1) + row - 1);
    line += column < 3 ? "  " : " ";
    line += H;
    line += " ";
    line += H;
  }
  return line;
}

struct Selection {
  int row = 4;
  int column = 2;
};

void Draw(Console& console, Selection& selection, bool enter) {
  console.SetColours(1, 7);
  draw::PrintLineAt(console, 1, 1, OuterEdge(kLine.top_left, kLine.tee_down, kLine.top_right));
  for (int row = 1; row <= kButtonRows; ++row) {
    console.PrintLine(BoxEdges(kLine.top_left, kLine.tee_down, kLine.top_right));
    console.PrintLine(LabelLine(row));
    console.PrintLine(BoxEdges(kLine.bottom_left, kLine.tee_up, kLine.bottom_right));
  }
  console.PrintLine(OuterEdge(kLine.bottom_left, kLine.tee_up, kLine.bottom_right));
  console.SetColours(4, 1);
  if (selection.row < 1) selection.row = kButtonRows;
  if (selection.row > kButtonRows) selection.row = 1;
  if (selection.column < 1) selection.column = kButtonColumns;
  if (selection.column > kButtonColumns) selection.column = 1;
  draw::PrintAt(console, 3 * selection.row,
                kSquareColumns[static_cast<std::size_t>(selection.column - 1)],
                Repeat(draw::kFullBlock, 4));
  if (enter && selection.row == 1 && selection.column == 1) {
    draw::PrintAt(console, 3, 10, "  OPTION  001  ");
  }
}

}  // namespace

void ButtonControlScreen(Console& console) {
  Selection selection;
  console.ClearScreen();
  Draw(console, selection, false);
  for (;;) {
    const std::string key = tools::NextKey(console);
    if (key == std::string{kEsc}) return;
    if (tools::IsKey(key, scan::kDown)) ++selection.row;
    if (tools::IsKey(key, scan::kUp)) --selection.row;
    if (tools::IsKey(key, scan::kLeft)) --selection.column;
    if (tools::IsKey(key, scan::kRight)) ++selection.column;
    Draw(console, selection, key == std::string{kEnter});
  }
}

}  // namespace vk
