// The console's line editor on any keys, through ReadItem (the settings
// editors' reading, which asks again on a list) or ReadLine with a history:
// from any place on the 80- or 40-column screen the answer is at most the
// longest line, the cursor ends on the screen, and a line begun above row
// 25 leaves row 25 as it stood.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "console/keys.hpp"
#include "fuzz_support.hpp"

namespace {

using vk::fuzz::Check;

constexpr std::size_t kLongestLine = 255;

// Characters stand for themselves; NUL and the next byte are an extended key.
void PressAll(std::string_view bytes, vk::fuzz::ScriptKeys& keys) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\0' && i + 1 < bytes.size()) {
      keys.Press(vk::ExtendedKey(static_cast<unsigned char>(bytes[++i])));
    } else {
      keys.Press(std::string(1, bytes[i]));
    }
  }
}

std::array<vk::Cell, vk::kMaxColumns> Row25(const vk::Screen& screen) {
  std::array<vk::Cell, vk::kMaxColumns> row;
  for (int column = 1; column <= vk::kMaxColumns; ++column)
    row[static_cast<std::size_t>(column - 1)] = screen.At(vk::kRows, column);
  return row;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const bool read_item = (data[0] & 1) != 0;
  const int width = (data[0] & 2) != 0 ? 40 : 80;
  const int row = 1 + data[1] % vk::kRows;
  const int column = 1 + data[2] % width;

  vk::fuzz::Clock clock;
  vk::fuzz::ScriptKeys keys("\r");  // Enter once the script is done
  vk::fuzz::NullDisplay display;
  vk::Console console(keys, display, clock);
  console.SetTextWidth(width);
  console.MoveCursor(vk::kRows, 1);
  console.PrintText("row 25 stands");
  const auto row25 = Row25(console.GetScreen());
  PressAll(std::string_view(reinterpret_cast<const char*>(data) + 3, size - 3), keys);

  console.MoveCursor(row, column);
  static const std::string kHistory[] = {"dir /w", "", "copy a.txt b.txt", std::string(300, 'h')};
  const std::string answer =
      read_item ? console.ReadItem("? ") : console.ReadLine("> ", std::span(kHistory));
  Check(answer.size() <= kLongestLine);
  Check(console.CursorRow() >= 1 && console.CursorRow() <= vk::kRows);
  Check(console.CursorColumn() >= 1 && console.CursorColumn() <= width);
  if (row < vk::kRows) Check(Row25(console.GetScreen()) == row25);
  return 0;
}
