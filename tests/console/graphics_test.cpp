#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "console/console.hpp"
#include "console/failure.hpp"
#include "console/vga_palette.hpp"
#include "support/fakes.hpp"

namespace vk {
namespace {

using test::ConsoleFixture;

int Pixel(const Screen& screen, int x, int y) {
  return screen.pixels[static_cast<std::size_t>(y * kGraphicsWidth + x)];
}

// The pixels of text cell (row, column) show `code` in colour 15 on 0.
::testing::AssertionResult CellShows(const Screen& screen, int row, int column, std::uint8_t code) {
  const auto& glyph = Glyph8x8(code);
  for (int line = 0; line < 8; ++line)
    for (int bit = 0; bit < 8; ++bit) {
      const int want = (glyph[static_cast<std::size_t>(line)] & (0x80 >> bit)) ? 15 : 0;
      const int x = (column - 1) * 8 + bit;
      const int y = (row - 1) * 8 + line;
      if (Pixel(screen, x, y) != want)
        return ::testing::AssertionFailure()
               << "pixel (" << x << "," << y << ") is " << Pixel(screen, x, y) << ", not " << want
               << " for code " << int{code};
    }
  return ::testing::AssertionSuccess();
}

struct GraphicsTest : ::testing::Test {
  ConsoleFixture f;
  Console& console = f.console;
  const Screen& screen() { return console.GetScreen(); }
  void SetUp() override {
    console.SetColours(14, 1);
    console.MoveCursor(12, 50);
    console.PrintText("menu text");
    console.EnterGraphicsMode();
  }
};

TEST_F(GraphicsTest, EnteringClearsPixelsAndHomesTheCursorOnA40ColumnGrid) {
  EXPECT_TRUE(console.InGraphicsMode());
  EXPECT_EQ(screen().width, 40);
  ASSERT_EQ(screen().pixels.size(), 320u * 200u);
  for (std::uint8_t p : screen().pixels) ASSERT_EQ(p, 0);
  EXPECT_EQ(console.CursorRow(), 1);
  EXPECT_EQ(console.CursorColumn(), 1);
  EXPECT_EQ(test::RowText(screen(), 12), std::string(40, ' '));
  EXPECT_THROW(console.MoveCursor(1, 41), ActionFailure);
}

TEST_F(GraphicsTest, TextDrawsWholeCellsInWhiteOnBlackWhateverTheColours) {
  console.FillBox(0, 0, 319, 199, 100);
  console.MoveCursor(2, 39);
  console.PrintText("AB");  // ends in the row's last cell
  console.MoveCursor(1, 1);
  console.PrintText("LONGER");
  console.MoveCursor(1, 1);
  console.PrintText("SH");
  EXPECT_TRUE(CellShows(screen(), 2, 39, 'A'));
  EXPECT_TRUE(CellShows(screen(), 2, 40, 'B'));
  EXPECT_TRUE(CellShows(screen(), 1, 1, 'S'));
  EXPECT_TRUE(CellShows(screen(), 1, 2, 'H'));
  EXPECT_TRUE(CellShows(screen(), 1, 3, 'N'));  // the rest of the longer text stands
  EXPECT_EQ(Pixel(screen(), 48, 0), 100);       // cell 1,7 was never written
}

TEST_F(GraphicsTest, ScrollingMovesRows1To24AndLeavesRow25) {
  console.MoveCursor(25, 1);
  console.PrintText("Z");
  console.MoveCursor(1, 1);
  console.PrintText("top");
  console.MoveCursor(24, 1);
  console.PrintText("Q");
  console.FillBox(100, 188, 100, 188, 7);  // in text row 24
  console.PrintLine();
  EXPECT_TRUE(CellShows(screen(), 23, 1, 'Q'));
  EXPECT_EQ(Pixel(screen(), 100, 180), 7);
  EXPECT_TRUE(CellShows(screen(), 25, 1, 'Z'));
  for (int y = 184; y < 192; ++y)
    for (int x = 0; x < 320; ++x) ASSERT_EQ(Pixel(screen(), x, y), 0) << x << "," << y;
  EXPECT_TRUE(CellShows(screen(), 1, 1, ' '));  // "top" scrolled away
}

TEST_F(GraphicsTest, ClearScreenClearsThePixels) {
  console.FillBox(0, 0, 319, 199, 33);
  console.PrintText("x");
  console.ClearScreen();
  for (std::uint8_t p : screen().pixels) ASSERT_EQ(p, 0);
}

TEST_F(GraphicsTest, FillBoxIncludesBothCornersInEitherOrder) {
  console.FillBox(1, 30, 319, 190, 100);
  console.FillBox(20, 20, 10, 10, 5);
  struct Case {
    int x, y, colour;
  };
  const Case cases[] = {
      {0, 100, 0}, {1, 30, 100}, {319, 190, 100}, {319, 191, 0}, {160, 29, 0},
      {10, 10, 5}, {20, 20, 5},  {21, 20, 0},     {9, 10, 0},    {1, 190, 100},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Pixel(screen(), c.x, c.y), c.colour) << "(" << c.x << "," << c.y << ")";
}

TEST_F(GraphicsTest, FillBoxRefusesCoordinatesAndColoursOutOfRange) {
  struct Case {
    int x1, y1, x2, y2, colour;
  };
  const Case cases[] = {
      {-1, 0, 10, 10, 1}, {0, 0, 320, 10, 1}, {0, -1, 10, 10, 1},
      {0, 0, 10, 200, 1}, {0, 0, 10, 10, -1}, {0, 0, 10, 10, 256},
  };
  for (const Case& c : cases)
    EXPECT_THROW(console.FillBox(c.x1, c.y1, c.x2, c.y2, c.colour), ActionFailure)
        << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2 << " colour " << c.colour;
  for (std::uint8_t p : screen().pixels) ASSERT_EQ(p, 0);
}

TEST_F(GraphicsTest, LeavingReturnsToAClearedEightyColumnTextScreen) {
  console.PrintText("heading");
  console.FillBox(0, 0, 9, 9, 4);
  console.LeaveGraphicsMode();
  EXPECT_FALSE(console.InGraphicsMode());
  EXPECT_EQ(screen().width, 80);
  EXPECT_TRUE(screen().pixels.empty());
  EXPECT_EQ(test::RowText(screen(), 1), std::string(80, ' '));
  EXPECT_EQ(console.CursorRow(), 1);
  EXPECT_EQ(console.CursorColumn(), 1);
  EXPECT_THROW(console.FillBox(0, 0, 1, 1, 1), ActionFailure);
  console.MoveCursor(1, 80);  // the full width is back
}

TEST(VgaPalette, TextColoursAreTheSixteenCgaColours) {
  const std::uint32_t expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                      0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                      0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  for (int i = 0; i < 16; ++i) {
    const Rgb text = TextPalette()[static_cast<std::size_t>(i)];
    const Rgb vga = VgaPalette()[static_cast<std::size_t>(i)];
    EXPECT_EQ((text.r << 16) | (text.g << 8) | text.b, expected[i]) << "colour " << i;
    EXPECT_EQ((vga.r << 16) | (vga.g << 8) | vga.b, expected[i]) << "colour " << i;
  }
}

TEST(VgaPalette, GreyRampHueWheelsAndBlackTail) {
  auto hex = [](int index) {
    const Rgb c = VgaPalette()[static_cast<std::size_t>(index)];
    return (c.r << 16) | (c.g << 8) | c.b;
  };
  struct Case {
    int index;
    int rgb;
  };
  // Bright wheel: the six pure hues and one step between; then one entry of
  // each fainter wheel (6-bit levels 0x1F, 0x2D, 0x1C, 0x10 and 0x0B scaled).
  const Case cases[] = {
      {16, 0x000000},  {31, 0xFFFFFF},  {32, 0x0000FF},  {33, 0x4100FF},  {36, 0xFF00FF},
      {40, 0xFF0000},  {44, 0xFFFF00},  {48, 0x00FF00},  {52, 0x00FFFF},  {55, 0x0041FF},
      {56, 0x7D7DFF},  {80, 0xB6B6FF},  {104, 0x000071}, {176, 0x000041}, {224, 0x2D2D41},
      {247, 0x2D3141}, {248, 0x000000}, {255, 0x000000},
  };
  for (const Case& c : cases) EXPECT_EQ(hex(c.index), c.rgb) << "entry " << c.index;
  for (int i = 17; i < 32; ++i) EXPECT_GT(hex(i), hex(i - 1)) << "grey " << i;
}

// One hue between the pure ones from each of the nine wheels, as the 6-bit
// DAC values the card holds: the wheels run bright, middle, dark intensity,
// each with high, middle and low saturation.
TEST(VgaPalette, EachWheelHoldsItsOwnLevels) {
  auto dac = [](int index) {
    const Rgb c = VgaPalette()[static_cast<std::size_t>(index)];
    auto six = [](std::uint8_t v) { return (v * 63 + 127) / 255; };
    return (six(c.r) << 16) | (six(c.g) << 8) | six(c.b);
  };
  struct Case {
    int index;
    int rgb6;
  };
  const Case cases[] = {
      {34, 0x1F003F},  {45, 0x2F3F00},  {58, 0x2F1F3F},  {69, 0x373F1F},  {83, 0x3A2D3F},
      {93, 0x3A3F2D},  {107, 0x15001C}, {117, 0x151C00}, {130, 0x150E1C}, {141, 0x181C0E},
      {155, 0x1A141C}, {165, 0x1A1C14}, {178, 0x080010}, {189, 0x0C1000}, {202, 0x0C0810},
      {213, 0x0E1008}, {227, 0x0F0B10}, {237, 0x0F100B},
  };
  for (const Case& c : cases) EXPECT_EQ(dac(c.index), c.rgb6) << "entry " << c.index;
}

TEST(VgaFont, EveryCodeButTheBlanksHasInkAndBoxLinesDiffer) {
  for (int code = 0; code < 256; ++code) {
    const auto& glyph = Glyph8x8(static_cast<std::uint8_t>(code));
    bool ink = false;
    for (std::uint8_t row : glyph) ink = ink || row != 0;
    EXPECT_EQ(ink, code != 0 && code != 32 && code != 255) << "code " << code;
  }
  EXPECT_NE(Glyph8x8(205), Glyph8x8(196));  // double and single horizontal lines
  EXPECT_NE(Glyph8x8(201), Glyph8x8(218));
  const std::array<std::uint8_t, 8> full = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(Glyph8x8(219), full);
}

TEST(VgaFont, EachCodeHasAGlyphOfItsOwn) {
  for (int a = 0; a < 256; ++a)
    for (int b = a + 1; b < 256; ++b) {
      const bool blanks = (a == 0 || a == 32 || a == 255) && (b == 32 || b == 255);
      EXPECT_EQ(Glyph8x8(static_cast<std::uint8_t>(a)) == Glyph8x8(static_cast<std::uint8_t>(b)),
                blanks)
          << "codes " << a << " and " << b;
    }
}

// Box pieces meet their neighbours: at each edge of the cell an arm is none,
// single (the middle pixel pair, or pixel row 4) or double (two pairs, or rows
// 2 and 4), the same for every piece.
TEST(VgaFont, BoxPiecesMeetAtTheCellEdges) {
  // Arms up, down, left, right of codes 179-218: 0 none, 1 single, 2 double.
  const char* arms[40] = {
      "1100", "1110", "1120", "2210", "0210", "0120", "2220", "2200", "0220", "2020",  // 179-188
      "2010", "1020", "0110", "1001", "1011", "0111", "1101", "0011", "1111", "1102",  // 189-198
      "2201", "2002", "0202", "2022", "0222", "2202", "0022", "2222", "1022", "2011",  // 199-208
      "0122", "0211", "2001", "1002", "0102", "0201", "2211", "1122", "1010", "0101",  // 209-218
  };
  const std::uint8_t vertical[3] = {0x00, 0x18, 0x36};    // the top or bottom pixel row
  const std::uint8_t horizontal[3] = {0x00, 0x08, 0x28};  // an edge column, line n as bit 7-n
  auto column = [](const std::array<std::uint8_t, 8>& glyph, std::uint8_t bit) {
    std::uint8_t lines = 0;
    for (int line = 0; line < 8; ++line)
      if (glyph[static_cast<std::size_t>(line)] & bit)
        lines |= static_cast<std::uint8_t>(0x80 >> line);
    return lines;
  };
  for (int code = 179; code <= 218; ++code) {
    const auto& glyph = Glyph8x8(static_cast<std::uint8_t>(code));
    const char* arm = arms[code - 179];
    EXPECT_EQ(glyph[0], vertical[arm[0] - '0']) << "code " << code << " up";
    EXPECT_EQ(glyph[7], vertical[arm[1] - '0']) << "code " << code << " down";
    EXPECT_EQ(column(glyph, 0x80), horizontal[arm[2] - '0']) << "code " << code << " left";
    EXPECT_EQ(column(glyph, 0x01), horizontal[arm[3] - '0']) << "code " << code << " right";
  }
}

}  // namespace
}  // namespace vk
