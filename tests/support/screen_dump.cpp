#include "support/screen_dump.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "support/fakes.hpp"

#ifndef VK_GOLDEN_DIR
#error "VK_GOLDEN_DIR names the directory of the checked-in goldens"
#endif

namespace vk::test {
namespace {

std::string RowNumber(int row) {
  return row < 10 ? "0" + std::to_string(row) : std::to_string(row);
}

// The console's colour numbering: foreground 16-31 for a blinking cell.
std::string ColourName(Cell cell) {
  const int foreground = CellForeground(cell) + (CellBlinking(cell) ? 16 : 0);
  return std::to_string(foreground) + "/" + std::to_string(CellBackground(cell));
}

std::string ColourRuns(const Screen& screen, int row) {
  std::string runs;
  int column = 1;
  while (column <= screen.width) {
    const std::uint8_t attr = screen.At(row, column).attr;
    int count = 0;
    while (column + count <= screen.width && screen.At(row, column + count).attr == attr) ++count;
    if (!runs.empty()) runs += ' ';
    runs += ColourName(screen.At(row, column)) + "*" + std::to_string(count);
    column += count;
  }
  return runs;
}

std::string PixelRuns(const Screen& screen, int y) {
  std::string runs;
  const std::size_t first = static_cast<std::size_t>(y) * kGraphicsWidth;
  int x = 0;
  while (x < kGraphicsWidth) {
    const std::uint8_t index = screen.pixels[first + static_cast<std::size_t>(x)];
    int count = 0;
    while (x + count < kGraphicsWidth &&
           screen.pixels[first + static_cast<std::size_t>(x + count)] == index)
      ++count;
    if (!runs.empty()) runs += ' ';
    runs += std::to_string(index) + "*" + std::to_string(count);
    x += count;
  }
  return runs;
}

std::string PixelSection(const Screen& screen) {
  if (screen.pixels.size() != static_cast<std::size_t>(kGraphicsWidth * kGraphicsHeight))
    return "pixels: none\n";
  std::string out = "pixels:\n";
  int y = 0;
  while (y < kGraphicsHeight) {
    const std::string runs = PixelRuns(screen, y);
    int last = y;
    while (last + 1 < kGraphicsHeight && PixelRuns(screen, last + 1) == runs) ++last;
    out += "y " + std::to_string(y) + "-" + std::to_string(last) + " | " + runs + "\n";
    y = last + 1;
  }
  return out;
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The first few lines that differ, expected above actual.
std::string Difference(std::string_view expected, std::string_view actual) {
  const std::vector<std::string> want = Lines(expected);
  const std::vector<std::string> got = Lines(actual);
  std::string report;
  int shown = 0;
  const std::size_t count = std::max(want.size(), got.size());
  for (std::size_t i = 0; i < count && shown < 6; ++i) {
    const std::string w = i < want.size() ? want[i] : "<none>";
    const std::string g = i < got.size() ? got[i] : "<none>";
    if (w == g) continue;
    report += "line " + std::to_string(i + 1) + "\n  golden: " + w + "\n  actual: " + g + "\n";
    ++shown;
  }
  return report;
}

bool UpdatingGoldens() {
  const char* update = std::getenv("VK_UPDATE_GOLDENS");
  return update != nullptr && std::string_view(update) == "1";
}

}  // namespace

std::string ScreenDump(const Screen& screen) {
  std::string out = std::string(screen.mode == ScreenMode::kGraphics ? "graphics" : "text") +
                    " mode, " + std::to_string(screen.width) + " columns, cursor at " +
                    std::to_string(screen.cursor_row) + "," + std::to_string(screen.cursor_column) +
                    (screen.cursor_visible ? " shown" : " hidden") + ", border " +
                    std::to_string(screen.border) + "\nrows:\n";
  for (int row = 1; row <= kRows; ++row)
    out += RowNumber(row) + " |" + RowText(screen, row) + "|\n";
  out += "colours:\n";
  for (int row = 1; row <= kRows; ++row)
    out += RowNumber(row) + " " + ColourRuns(screen, row) + "\n";
  if (screen.mode == ScreenMode::kGraphics) out += PixelSection(screen);
  return out;
}

void ExpectGolden(const std::string& name, std::string_view actual) {
  const std::filesystem::path path = std::filesystem::path(VK_GOLDEN_DIR) / (name + ".txt");
  if (UpdatingGoldens()) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    ADD_FAILURE() << "no golden " << path << "; make it with VK_UPDATE_GOLDENS=1 and review it";
    return;
  }
  const std::string expected{std::istreambuf_iterator<char>(file),
                             std::istreambuf_iterator<char>()};
  if (expected != actual) {
    ADD_FAILURE() << "differs from the golden " << path << "\n" << Difference(expected, actual);
  }
}

}  // namespace vk::test
