// The renderer checked by its effect on an emulated terminal (libvterm), not
// by its exact bytes.

#include "platform/terminal/terminal_display.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "console/cp437.hpp"
#include "console/vga_palette.hpp"
#include "e2e/harness.hpp"

namespace vk {
namespace {

using e2e::PcColour;
using e2e::TermColour;
using e2e::VirtualTerminal;

std::uint8_t Attribute(int foreground, int background, bool blink = false) {
  return static_cast<std::uint8_t>((blink ? 0x80 : 0) | (background & 7) << 4 | (foreground & 15));
}

// Every code 0-255 and every colour pair somewhere on the screen.
Screen PatternScreen() {
  Screen screen;
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kMaxColumns; ++column) {
      int n = (row - 1) * kMaxColumns + (column - 1);
      screen.At(row, column) =
          Cell{static_cast<std::uint8_t>(n % 256), Attribute(n % 16, (n / 16) % 8, n % 7 == 0)};
    }
  }
  return screen;
}

std::string Glyph(std::uint8_t code) {
  std::string text;
  char32_t glyph = Cp437ToUnicode(code);
  AppendUtf8(text, glyph < 0x20 || glyph == 0x7F ? U' ' : glyph);
  return text;
}

bool IsRgb(const TermColour& colour, Rgb rgb) {
  return colour.index < 0 && colour.r == rgb.r && colour.g == rgb.g && colour.b == rgb.b;
}

// A display writing into an emulated terminal, keeping each flush's bytes.
struct Rig {
  explicit Rig(ColourDepth depth, TerminalSize size = {})
      : terminal(size.rows, size.columns),
        display([this](std::string_view bytes) { Written(bytes); }, size, depth) {}
  void Written(std::string_view bytes) {
    writes.emplace_back(bytes);
    terminal.Feed(bytes);
  }
  VirtualTerminal terminal;
  TerminalDisplay display;
  std::vector<std::string> writes;
};

class TerminalDisplayTest : public ::testing::TestWithParam<ColourDepth> {};

TEST_P(TerminalDisplayTest, FullPaintShowsEveryCellInItsColoursInOneWrite) {
  Rig rig(GetParam());
  Screen screen = PatternScreen();
  rig.display.Present(screen);
  ASSERT_EQ(rig.writes.size(), 1u);
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kMaxColumns; ++column) {
      SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
      Cell cell = screen.At(row, column);
      e2e::CellView shown = rig.terminal.Cell(row, column);
      ASSERT_EQ(shown.text, Glyph(cell.code));
      ASSERT_EQ(PcColour(shown.foreground), CellForeground(cell));
      ASSERT_EQ(PcColour(shown.background), CellBackground(cell));
      ASSERT_EQ(shown.blink, CellBlinking(cell));
      if (GetParam() == ColourDepth::kTrueColour) {
        ASSERT_TRUE(IsRgb(shown.foreground, TextPalette()[CellForeground(cell)]));
      } else {
        ASSERT_GE(shown.foreground.index, 0);
        ASSERT_LT(shown.foreground.index, 16);
      }
    }
  }
  EXPECT_EQ(rig.terminal.ScrolledLines(), 0) << "the last cell must not scroll the picture";
}

TEST_P(TerminalDisplayTest, OneCellChangeWritesOnlyThatCell) {
  Rig rig(GetParam());
  Screen screen = PatternScreen();
  screen.cursor_visible = false;
  rig.display.Present(screen);
  screen.At(12, 40) = Cell{'X', Attribute(14, 4)};
  rig.display.Present(screen);
  ASSERT_EQ(rig.writes.size(), 2u);

  // The second flush alone, on a blank terminal, draws that one cell.
  VirtualTerminal fresh;
  fresh.Feed(rig.writes[1]);
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kMaxColumns; ++column) {
      if (row == 12 && column == 40) continue;
      ASSERT_EQ(fresh.Cell(row, column).text, " ") << row << "," << column;
    }
  }
  EXPECT_EQ(fresh.Cell(12, 40).text, "X");
  // Colours are sent as changes from the pen the terminal holds, so they are
  // checked on the terminal that saw both flushes.
  e2e::CellView changed = rig.terminal.Cell(12, 40);
  EXPECT_EQ(changed.text, "X");
  EXPECT_EQ(PcColour(changed.foreground), 14);
  EXPECT_EQ(PcColour(changed.background), 4);
  EXPECT_FALSE(changed.blink);
  EXPECT_EQ(rig.terminal.Cell(12, 41).text, Glyph(screen.At(12, 41).code));

  rig.display.Present(screen);
  EXPECT_EQ(rig.writes.size(), 2u) << "nothing changed, nothing written";
}

TEST_P(TerminalDisplayTest, FortyColumnCellsAreTwoColumnsWideWithTheCharacterLeft) {
  Rig rig(GetParam());
  Screen screen;
  screen.width = 40;
  screen.At(1, 1) = Cell{'A', Attribute(15, 2)};
  screen.At(1, 2) = Cell{'B', Attribute(14, 1)};
  screen.At(25, 40) = Cell{'Z', Attribute(12, 0)};
  screen.cursor_row = 3;
  screen.cursor_column = 5;
  rig.display.Present(screen);
  const VirtualTerminal& t = rig.terminal;
  EXPECT_EQ(t.RowText(1, 1, 4), "A B ");
  EXPECT_EQ(PcColour(t.Cell(1, 2).background), 2) << "the right half keeps the cell's colour";
  EXPECT_EQ(PcColour(t.Cell(1, 4).background), 1);
  EXPECT_EQ(t.RowText(25, 79, 80), "Z ");
  EXPECT_EQ(t.CursorRow(), 3);
  EXPECT_EQ(t.CursorColumn(), 9);
}

TEST_P(TerminalDisplayTest, LargerTerminalCentresTheScreenInTheBorderColour) {
  Rig rig(GetParam(), {30, 90});
  Screen screen;
  screen.border = 9;
  screen.At(1, 1) = Cell{'T', Attribute(7, 0)};
  screen.At(25, 80) = Cell{'E', Attribute(7, 0)};
  screen.cursor_row = 25;
  screen.cursor_column = 80;
  rig.display.Present(screen);
  const VirtualTerminal& t = rig.terminal;
  EXPECT_EQ(t.Cell(3, 6).text, "T");
  EXPECT_EQ(t.Cell(27, 85).text, "E");
  for (auto [row, column] : {std::pair{1, 1}, {2, 90}, {3, 5}, {27, 86}, {30, 45}})
    EXPECT_EQ(PcColour(t.Cell(row, column).background), 9) << row << "," << column;
  EXPECT_EQ(PcColour(t.Cell(3, 6).background), 0);
  EXPECT_EQ(t.CursorRow(), 27);
  EXPECT_EQ(t.CursorColumn(), 85);
}

TEST_P(TerminalDisplayTest, SmallTerminalGetsOneLineThenTheFullPicture) {
  Rig rig(GetParam(), {20, 70});
  Screen screen = PatternScreen();
  rig.display.Present(screen);
  EXPECT_EQ(rig.terminal.RowText(1).substr(0, 46),
            "Please make the window at least 80x25; it is 7");
  EXPECT_NE(rig.terminal.RowText(1).find("70x20"), std::string::npos);
  for (int row = 2; row <= 20; ++row) EXPECT_EQ(rig.terminal.RowText(row), std::string(70, ' '));
  std::size_t writes = rig.writes.size();
  rig.display.Present(screen);
  EXPECT_EQ(rig.writes.size(), writes) << "the notice is written once";

  rig.terminal.Resize(25, 80);
  rig.display.Resize({25, 80});
  rig.display.Present(screen);
  for (int column = 1; column <= kMaxColumns; ++column)
    ASSERT_EQ(rig.terminal.Cell(1, column).text, Glyph(screen.At(1, column).code)) << column;
  EXPECT_EQ(rig.terminal.Cell(25, 80).text, Glyph(screen.At(25, 80).code));
}

TEST_P(TerminalDisplayTest, RepaintDrawsEverythingAgain) {
  Rig rig(GetParam());
  Screen screen = PatternScreen();
  rig.display.Present(screen);
  rig.display.Repaint();
  ASSERT_EQ(rig.writes.size(), 2u);
  VirtualTerminal fresh;
  fresh.Feed(rig.writes[1]);
  EXPECT_EQ(fresh.ScreenText(), rig.terminal.ScreenText());
}

TEST_P(TerminalDisplayTest, CursorFollowsTheScreen) {
  Rig rig(GetParam());
  Screen screen;
  screen.cursor_row = 7;
  screen.cursor_column = 33;
  rig.display.Present(screen);
  EXPECT_TRUE(rig.terminal.CursorVisible());
  EXPECT_EQ(rig.terminal.CursorRow(), 7);
  EXPECT_EQ(rig.terminal.CursorColumn(), 33);
  screen.cursor_visible = false;
  rig.display.Present(screen);
  EXPECT_FALSE(rig.terminal.CursorVisible());
  screen.cursor_visible = true;
  screen.mode = ScreenMode::kGraphics;
  rig.display.Present(screen);
  EXPECT_FALSE(rig.terminal.CursorVisible()) << "no text cursor over the graphics screen";
}

TEST_P(TerminalDisplayTest, BellRingsOnceBetweenPresents) {
  Rig rig(GetParam());
  rig.display.Bell();
  rig.display.Bell();
  EXPECT_EQ(rig.terminal.Bells(), 1);
  rig.display.Present(Screen{});
  rig.display.Bell();
  EXPECT_EQ(rig.terminal.Bells(), 2);
}

// Graphics: each terminal cell shows 4x8 pixels, the upper half as the
// foreground of U+2580, the lower half as its background.
TEST_P(TerminalDisplayTest, GraphicsModeDrawsHalfBlocks) {
  Rig rig(GetParam());
  Screen screen;
  screen.mode = ScreenMode::kGraphics;
  screen.width = 40;
  screen.pixels.assign(kGraphicsWidth * kGraphicsHeight, 0);
  auto fill = [&](int x1, int y1, int x2, int y2, std::uint8_t colour) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) screen.pixels[static_cast<std::size_t>(y * 320 + x)] = colour;
  };
  fill(0, 0, 3, 3, 4);          // cell (1,1): upper half
  fill(0, 4, 3, 7, 14);         // cell (1,1): lower half
  fill(316, 192, 319, 199, 9);  // cell (25,80): solid
  rig.display.Present(screen);

  const VirtualTerminal& t = rig.terminal;
  e2e::CellView split = t.Cell(1, 1);
  EXPECT_EQ(split.text, "▀");
  e2e::CellView solid = t.Cell(25, 80);
  e2e::CellView dark = t.Cell(10, 10);
  if (GetParam() == ColourDepth::kTrueColour) {
    EXPECT_TRUE(IsRgb(split.foreground, VgaPalette()[4]));
    EXPECT_TRUE(IsRgb(split.background, VgaPalette()[14]));
    EXPECT_TRUE(IsRgb(solid.background, VgaPalette()[9]));
    EXPECT_TRUE(IsRgb(dark.background, VgaPalette()[0]));
  } else {
    // The 256-colour cube and grey ramp, never the themeable 0-15.
    for (const TermColour& c : {split.foreground, split.background, solid.background})
      EXPECT_GE(c.index, 16);
    EXPECT_NE(split.foreground.index, split.background.index);
  }
  EXPECT_EQ(t.ScrolledLines(), 0);
}

TEST_P(TerminalDisplayTest, GraphicsTextCellsShowTheirCharacter) {
  const std::array<std::uint8_t, 8>& glyph = Glyph8x8('A');
  if (std::all_of(glyph.begin(), glyph.end(), [](std::uint8_t row) { return row == 0; }))
    GTEST_SKIP() << "no 8x8 font in this build yet";
  Rig rig(GetParam());
  Screen screen;
  screen.mode = ScreenMode::kGraphics;
  screen.width = 40;
  screen.pixels.assign(kGraphicsWidth * kGraphicsHeight, 0);
  screen.At(2, 3) = Cell{'A', Attribute(15, 0)};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if ((glyph[static_cast<std::size_t>(y)] >> (7 - x)) & 1)
        screen.pixels[static_cast<std::size_t>((8 + y) * 320 + 16 + x)] = 15;
  rig.display.Present(screen);
  EXPECT_EQ(rig.terminal.RowText(2, 5, 6), "A ");
}

INSTANTIATE_TEST_SUITE_P(Depths, TerminalDisplayTest,
                         ::testing::Values(ColourDepth::kSixteen, ColourDepth::kTrueColour),
                         [](const auto& param_info) {
                           return param_info.param == ColourDepth::kSixteen ? "Sixteen"
                                                                            : "TrueColour";
                         });

}  // namespace
}  // namespace vk
