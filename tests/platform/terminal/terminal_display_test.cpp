// The renderer checked by its effect on an emulated terminal (libvterm), not
// by its exact bytes.

#include "platform/terminal/terminal_display.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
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

// Like the menu: a background of one character, boxes, blanks, a text line.
Screen MenuLikeScreen() {
  Screen screen;
  for (Cell& cell : screen.cells) cell = Cell{0xB0, Attribute(14, 1)};
  for (int column = 1; column <= kMaxColumns; ++column) {
    screen.At(1, column) = Cell{0xCD, Attribute(15, 1)};
    screen.At(25, column) = Cell{' ', Attribute(0, 7)};
  }
  for (int row = 5; row <= 12; ++row)
    for (int column = 3; column <= 30; ++column)
      screen.At(row, column) = Cell{' ', Attribute(2, 6)};
  const std::string text = "Display Information About The Program";
  for (std::size_t i = 0; i < text.size(); ++i)
    screen.At(25, 20 + static_cast<int>(i)) =
        Cell{static_cast<std::uint8_t>(text[i]), Attribute(0, 7)};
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

// The xterm colour 16-255 that the text colour's 256-colour form is.
bool IsNearestXterm(const TermColour& colour, Rgb rgb) {
  return colour.index >= 16 && colour.index == e2e::NearestXterm(rgb);
}

// The terminal colour shows console colour `pc` as the depth draws it.
::testing::AssertionResult ShowsColour(const TermColour& colour, int pc, ColourDepth depth) {
  const Rgb rgb = TextPalette()[static_cast<std::size_t>(pc)];
  bool right = false;
  switch (depth) {
    case ColourDepth::kTrueColour:
      right = IsRgb(colour, rgb);
      break;
    case ColourDepth::k256:
      right = IsNearestXterm(colour, rgb);
      break;
    default:
      right = colour.index >= 0 && colour.index < 16 && PcColour(colour) == pc;
      break;
  }
  if (right) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "colour " << pc << " shown as index " << colour.index << " rgb " << int{colour.r} << ","
         << int{colour.g} << "," << int{colour.b};
}

// What a user sees of a console cell: its character, its background unless
// the character is a full block, and its foreground and blinking unless the
// character is a blank.
::testing::AssertionResult ShowsCell(const VirtualTerminal& terminal, int row, int column,
                                     Cell cell, ColourDepth depth) {
  const e2e::CellView shown = terminal.Cell(row, column);
  auto failure = [&] {
    return ::testing::AssertionFailure()
           << "at " << row << "," << column << " (code " << int{cell.code} << " attribute "
           << int{cell.attr} << "): ";
  };
  if (shown.text != Glyph(cell.code)) return failure() << "'" << shown.text << "'";
  if (shown.text != "█") {
    if (auto result = ShowsColour(shown.background, CellBackground(cell), depth); !result)
      return failure() << "background " << result.message();
  }
  if (shown.text == " ") return ::testing::AssertionSuccess();
  if (auto result = ShowsColour(shown.foreground, CellForeground(cell), depth); !result)
    return failure() << "foreground " << result.message();
  if (shown.blink != CellBlinking(cell)) return failure() << "blink " << shown.blink;
  return ::testing::AssertionSuccess();
}

void ExpectScreenShown(const VirtualTerminal& terminal, const Screen& screen, ColourDepth depth,
                       int top = 0, int left = 0) {
  for (int row = 1; row <= kRows; ++row) {
    if (top + row < 1) continue;  // scrolled off the terminal
    for (int column = 1; column <= kMaxColumns; ++column)
      ASSERT_TRUE(ShowsCell(terminal, top + row, left + column, screen.At(row, column), depth));
  }
}

// The terminfo entry of xterm-256color as Debian's ncurses-base has it, with
// erase under bce and repeat; or a terminal without them.
Terminfo Capabilities(bool lean) {
  if (!lean) return {};
  Terminfo xterm = Terminfo::Load("xterm-256color");
  EXPECT_TRUE(xterm.Flag("bce") && xterm.String("el") && xterm.String("ech") && xterm.String("rep"))
      << "this entry was expected to offer erase and repeat";
  return xterm;
}

// Line wrap off, as the terminal session sets it before anything is drawn.
VirtualTerminal& WithoutLineWrap(VirtualTerminal& terminal) {
  terminal.Feed("\x1b[?7l");
  return terminal;
}

// A display writing into an emulated terminal, keeping each flush's bytes.
struct Rig {
  explicit Rig(ColourDepth depth, TerminalSize size = {}, bool lean = true)
      : terminal(size.rows, size.columns),
        display([this](std::string_view bytes) { Written(bytes); }, size, depth,
                Capabilities(lean)) {
    WithoutLineWrap(terminal);
  }
  void Written(std::string_view bytes) {
    writes.emplace_back(bytes);
    terminal.Feed(bytes);
  }
  std::size_t Bytes() const {
    std::size_t total = 0;
    for (const std::string& write : writes) total += write.size();
    return total;
  }
  VirtualTerminal terminal;
  TerminalDisplay display;
  std::vector<std::string> writes;
};

struct Setup {
  ColourDepth depth;
  bool lean;  // the terminal has erase and repeat
};

class TerminalDisplayTest : public ::testing::TestWithParam<Setup> {
 protected:
  ColourDepth depth() const { return GetParam().depth; }
  Rig MakeRig(TerminalSize size = {}) const { return Rig(depth(), size, GetParam().lean); }
};

TEST_P(TerminalDisplayTest, FullPaintShowsEveryCellInItsColoursInOneWrite) {
  for (const Screen& screen : {PatternScreen(), MenuLikeScreen()}) {
    Rig rig = MakeRig();
    rig.display.Present(screen);
    ASSERT_EQ(rig.writes.size(), 1u);
    ExpectScreenShown(rig.terminal, screen, depth());
    EXPECT_EQ(rig.terminal.ScrolledLines(), 0) << "the last cell must not scroll the picture";
  }
}

// Random boxes of one character and colour pair over random screens: after
// each present the terminal shows exactly the screen, whatever mix of erase,
// repeat, moves and single cells the changes were sent with.
TEST_P(TerminalDisplayTest, AnySequenceOfChangesEndsInTheScreen) {
  std::mt19937 random(20261223);
  auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  Rig rig = MakeRig();
  Screen screen = MenuLikeScreen();
  for (int step = 0; step < 60; ++step) {
    SCOPED_TRACE(step);
    const int boxes = pick(1, 6);
    for (int box = 0; box < boxes; ++box) {
      const int top = pick(1, kRows), left = pick(1, kMaxColumns);
      const int bottom = std::min(kRows, top + pick(0, 6));
      const int right = std::min(kMaxColumns, left + pick(0, 79));
      // Mostly blanks and a few glyphs, so runs of one character are common.
      const std::array<std::uint8_t, 6> codes{' ', ' ', 0xB0, 0xC4, 'x', 0xDB};
      const Cell fill{codes[static_cast<std::size_t>(pick(0, 5))],
                      Attribute(pick(0, 15), pick(0, 7), pick(0, 9) == 0)};
      for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column)
          screen.At(row, column) =
              pick(0, 19) == 0 ? Cell{static_cast<std::uint8_t>(pick(0, 255)), fill.attr} : fill;
    }
    screen.cursor_row = pick(1, kRows);
    screen.cursor_column = pick(1, kMaxColumns);
    rig.display.Present(screen);
    ASSERT_NO_FATAL_FAILURE(ExpectScreenShown(rig.terminal, screen, depth()));
    ASSERT_EQ(rig.terminal.CursorRow(), screen.cursor_row);
    ASSERT_EQ(rig.terminal.CursorColumn(), screen.cursor_column);
  }
  EXPECT_EQ(rig.terminal.ScrolledLines(), 0);
}

TEST_P(TerminalDisplayTest, OneCellChangeWritesOnlyThatCell) {
  Rig rig = MakeRig();
  Screen screen = PatternScreen();
  screen.cursor_visible = false;
  rig.display.Present(screen);
  screen.At(12, 40) = Cell{'X', Attribute(14, 4)};
  rig.display.Present(screen);
  ASSERT_EQ(rig.writes.size(), 2u);

  // The second flush alone, on a blank terminal, draws that one cell.
  VirtualTerminal fresh;
  WithoutLineWrap(fresh);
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
  EXPECT_TRUE(ShowsCell(rig.terminal, 12, 40, screen.At(12, 40), depth()));
  EXPECT_TRUE(ShowsCell(rig.terminal, 12, 41, screen.At(12, 41), depth()));

  rig.display.Present(screen);
  EXPECT_EQ(rig.writes.size(), 2u) << "nothing changed, nothing written";
}

TEST_P(TerminalDisplayTest, FortyColumnCellsAreTwoColumnsWideWithTheCharacterLeft) {
  Rig rig = MakeRig();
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
  EXPECT_TRUE(ShowsColour(t.Cell(1, 2).background, 2, depth()))
      << "the right half keeps the cell's colour";
  EXPECT_TRUE(ShowsColour(t.Cell(1, 4).background, 1, depth()));
  EXPECT_EQ(t.RowText(25, 79, 80), "Z ");
  EXPECT_EQ(t.CursorRow(), 3);
  EXPECT_EQ(t.CursorColumn(), 9);
}

// Each 40-column cell's right half, worked out from the shapes of the code
// page 437 glyphs: a line piece with an arm to the right edge goes on as a
// line of that arm's weight, a block or shade goes on as itself, anything
// else (vertical lines, pieces open to the left, letters) ends in a blank.
// Row n lists codes 16n to 16n+15.
constexpr std::array<std::u32string_view, 16> kRightHalves = {
    U"                ",  // 0x00-0x0F: faces, suits, notes (graphic forms of controls)
    U"                ",  // 0x10-0x1F: triangles, arrows
    U"                ",  // 0x20-0x2F: punctuation; '-' does not reach the edge
    U"                ",  // 0x30-0x3F
    U"                ",  // 0x40-0x4F
    U"                ",  // 0x50-0x5F
    U"                ",  // 0x60-0x6F
    U"                ",  // 0x70-0x7F
    U"                ",  // 0x80-0x8F: accented letters
    U"                ",  // 0x90-0x9F
    U"                ",  // 0xA0-0xAF
    // ░ ▒ ▓ │ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    U"░▒▓             ",
    // └ ┴ ┬ ├ ─ ┼ ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    U"──────═─════════",
    // ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
    U"─═──══──═ ─█▄▌▐▀",
    U"                ",  // 0xE0-0xEF: Greek letters, infinity
    U"                ",  // 0xF0-0xFF: ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■ and the last blank
};

TEST_P(TerminalDisplayTest, FortyColumnRightHalvesCarryOnLinesAndBlocks) {
  for (std::u32string_view row : kRightHalves) ASSERT_EQ(row.size(), 16u);
  Rig rig = MakeRig();
  Screen screen;
  screen.width = 40;
  // Code n at row 1 + n / 32, cell 1 + n % 32 (both halves in columns 1-64).
  for (int code = 0; code < 256; ++code)
    screen.At(1 + code / 32, 1 + code % 32) =
        Cell{static_cast<std::uint8_t>(code), Attribute(14, 1)};
  rig.display.Present(screen);
  for (int code = 0; code < 256; ++code) {
    const int row = 1 + code / 32, column = 2 * (code % 32) + 1;
    std::string expected;
    AppendUtf8(
        expected,
        kRightHalves[static_cast<std::size_t>(code / 16)][static_cast<std::size_t>(code % 16)]);
    EXPECT_EQ(rig.terminal.Cell(row, column).text, Glyph(static_cast<std::uint8_t>(code)))
        << "code " << code;
    const e2e::CellView right = rig.terminal.Cell(row, column + 1);
    EXPECT_EQ(right.text, expected) << "code " << code;
    EXPECT_TRUE(ShowsColour(right.background, 1, depth())) << "code " << code;
    if (right.text != " ") {
      EXPECT_TRUE(ShowsColour(right.foreground, 14, depth())) << "code " << code;
    }
  }
}

TEST_P(TerminalDisplayTest, LargerTerminalCentresTheScreenInTheBorderColour) {
  Rig rig = MakeRig({30, 90});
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
  for (auto [row, column] : {std::pair{1, 1}, {2, 90}, {3, 5}, {27, 86}, {30, 45}, {30, 90}})
    EXPECT_TRUE(ShowsColour(t.Cell(row, column).background, 9, depth())) << row << "," << column;
  EXPECT_TRUE(ShowsColour(t.Cell(3, 6).background, 0, depth()));
  EXPECT_EQ(t.CursorRow(), 27);
  EXPECT_EQ(t.CursorColumn(), 85);
}

TEST_P(TerminalDisplayTest, SmallTerminalGetsOneLineThenTheFullPicture) {
  Rig rig = MakeRig({20, 70});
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
  ExpectScreenShown(rig.terminal, screen, depth());
}

TEST_P(TerminalDisplayTest, RepaintDrawsEverythingAgain) {
  Rig rig = MakeRig();
  Screen screen = PatternScreen();
  rig.display.Present(screen);
  rig.display.Repaint();
  ASSERT_EQ(rig.writes.size(), 2u);
  VirtualTerminal fresh;
  WithoutLineWrap(fresh);
  fresh.Feed(rig.writes[1]);
  ExpectScreenShown(fresh, screen, depth());
}

TEST_P(TerminalDisplayTest, CursorFollowsTheScreen) {
  Rig rig = MakeRig();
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
  Rig rig = MakeRig();
  rig.display.Bell();
  rig.display.Bell();
  EXPECT_EQ(rig.terminal.Bells(), 1);
  rig.display.Present(Screen{});
  rig.display.Bell();
  EXPECT_EQ(rig.terminal.Bells(), 2);
}

// Leaving puts the cursor at the start of the line under the picture: at the
// foot of the terminal by one line feed, which moves the picture up a row.
TEST_P(TerminalDisplayTest, LeavingPutsTheCursorOnANewLineBelowThePicture) {
  struct LeaveCase {
    TerminalSize size;
    int cursor_row;
    int scrolled;
  };
  for (const LeaveCase& c : {LeaveCase{{25, 80}, 25, 1}, LeaveCase{{30, 90}, 28, 0}}) {
    Rig rig = MakeRig(c.size);
    Screen screen = MenuLikeScreen();
    screen.cursor_row = 2;
    rig.display.Present(screen);
    rig.display.LeaveBelow();
    const VirtualTerminal& t = rig.terminal;
    EXPECT_EQ(t.ScrolledLines(), c.scrolled);
    EXPECT_EQ(t.CursorRow(), c.cursor_row);
    EXPECT_EQ(t.CursorColumn(), 1);
    const int top = (c.size.rows - kRows) / 2 - c.scrolled;
    const int left = (c.size.columns - kMaxColumns) / 2;
    ExpectScreenShown(t, screen, depth(), top, left);
    EXPECT_TRUE(t.Cell(c.size.rows, 1).background.is_default || c.scrolled == 0)
        << "the new line in the terminal's own colours";
  }
}

// Graphics: each terminal cell shows 4x8 pixels, the upper half as the
// foreground of U+2580, the lower half as its background.
TEST_P(TerminalDisplayTest, GraphicsModeDrawsHalfBlocks) {
  Rig rig = MakeRig();
  Screen screen;
  screen.mode = ScreenMode::kGraphics;
  screen.width = 40;
  screen.pixels.assign(kGraphicsWidth * kGraphicsHeight, 0);
  auto fill = [&](int x1, int y1, int x2, int y2, std::uint8_t colour) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) screen.pixels[static_cast<std::size_t>(y * 320 + x)] = colour;
  };
  fill(0, 0, 3, 3, 4);           // cell (1,1): upper half
  fill(0, 4, 3, 7, 14);          // cell (1,1): lower half
  fill(316, 192, 319, 199, 9);   // cell (25,80): solid
  fill(160, 96, 163, 103, 100);  // cell (13,41): a colour of the graphics palette only
  rig.display.Present(screen);

  const VirtualTerminal& t = rig.terminal;
  const e2e::CellView split = t.Cell(1, 1);
  EXPECT_EQ(split.text, "▀");
  // VGA colours 0-15 are the text colours.
  EXPECT_TRUE(ShowsColour(split.foreground, 4, depth()));
  EXPECT_TRUE(ShowsColour(split.background, 14, depth()));
  EXPECT_TRUE(ShowsColour(t.Cell(25, 80).background, 9, depth()));
  EXPECT_TRUE(ShowsColour(t.Cell(10, 10).background, 0, depth()));
  const TermColour other = t.Cell(13, 41).background;
  const Rgb rgb = VgaPalette()[100];
  if (depth() == ColourDepth::kTrueColour) {
    EXPECT_TRUE(IsRgb(other, rgb));
  } else if (depth() == ColourDepth::k256) {
    EXPECT_TRUE(IsNearestXterm(other, rgb)) << other.index;
  } else {
    EXPECT_LT(other.index, 16) << "only the 16 colours";
  }
  EXPECT_EQ(t.ScrolledLines(), 0);
}

TEST_P(TerminalDisplayTest, GraphicsTextCellsShowTheirCharacter) {
  const std::array<std::uint8_t, 8>& glyph = Glyph8x8('A');
  if (std::all_of(glyph.begin(), glyph.end(), [](std::uint8_t row) { return row == 0; }))
    GTEST_SKIP() << "no 8x8 font in this build yet";
  Rig rig = MakeRig();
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

std::string SetupName(const ::testing::TestParamInfo<Setup>& info) {
  std::string name;
  switch (info.param.depth) {
    case ColourDepth::kSixteen:
      name = "Sixteen";
      break;
    case ColourDepth::k256:
      name = "Colours256";
      break;
    default:
      name = "TrueColour";
      break;
  }
  return name + (info.param.lean ? "Lean" : "Plain");
}

INSTANTIATE_TEST_SUITE_P(Depths, TerminalDisplayTest,
                         ::testing::Values(Setup{ColourDepth::kSixteen, false},
                                           Setup{ColourDepth::kSixteen, true},
                                           Setup{ColourDepth::k256, false},
                                           Setup{ColourDepth::k256, true},
                                           Setup{ColourDepth::kTrueColour, false},
                                           Setup{ColourDepth::kTrueColour, true}),
                         SetupName);

// ---- Leaner paints ----

// The final bytes of the CSI sequences in `bytes`.
std::string CsiFinals(std::string_view bytes) {
  std::string finals;
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] != '\x1b' || bytes[i + 1] != '[') continue;
    std::size_t j = i + 2;
    while (j < bytes.size() && (bytes[j] < 0x40 || bytes[j] > 0x7E)) ++j;
    if (j < bytes.size()) finals += bytes[j];
    i = j;
  }
  return finals;
}

TEST(LeanPaintTest, EraseAndRepeatMakeTheSamePictureSmaller) {
  for (const Screen& screen : {MenuLikeScreen(), Screen{}}) {
    Rig plain(ColourDepth::k256, {}, false), lean(ColourDepth::k256, {}, true);
    plain.display.Present(screen);
    lean.display.Present(screen);
    EXPECT_EQ(lean.terminal.ScreenText(), plain.terminal.ScreenText());
    ExpectScreenShown(lean.terminal, screen, ColourDepth::k256);
    EXPECT_LT(lean.Bytes(), plain.Bytes());
  }
}

// tmux and mosh, often run under TERM=xterm-256color, drop a repeat that
// follows a multi-byte character, which would shift the rest of the row.
TEST(LeanPaintTest, OnlyAsciiGlyphsAreRepeated) {
  Screen screen;
  for (int column = 1; column <= kMaxColumns; ++column) {
    screen.At(3, column) = Cell{0xB0, Attribute(14, 1)};  // shade, three bytes in UTF-8
    screen.At(4, column) = Cell{'x', Attribute(14, 1)};
  }
  Rig lean(ColourDepth::k256, {}, true);
  lean.display.Present(screen);
  std::string bytes;
  for (const std::string& write : lean.writes) bytes += write;
  const std::string shades = [] {
    std::string row;
    for (int column = 1; column <= kMaxColumns; ++column) row += "\u2591";
    return row;
  }();
  EXPECT_NE(bytes.find("\xe2\x96\x91\xe2\x96\x91\xe2\x96\x91"), std::string::npos)
      << "shades are sent one by one";
  EXPECT_NE(bytes.find("x\x1b[79b"), std::string::npos) << "a row of x is one x and a repeat";
  EXPECT_EQ(lean.terminal.RowText(3), shades);
  ExpectScreenShown(lean.terminal, screen, ColourDepth::k256);
}

// Where the terminal lacks a capability it is not sent: without bce an erase
// would leave the terminal's own background, so el and ech alone are not used.
TEST(LeanPaintTest, MissingCapabilitiesAreNotUsed) {
  struct CapabilityCase {
    const char* what;
    bool bce;
    std::vector<const char*> strings;
    std::string allowed;  // CSI finals that may appear besides H, m, C, l, h
  };
  const CapabilityCase cases[] = {
      {"nothing", false, {}, ""},
      {"erase without bce", false, {"el", "ech"}, ""},
      {"bce and erase-line", true, {"el"}, "K"},
      {"bce and erase-characters", true, {"ech"}, "X"},
      {"repeat", false, {"rep"}, "b"},
  };
  const Terminfo xterm = Terminfo::Load("xterm-256color");
  for (const CapabilityCase& c : cases) {
    SCOPED_TRACE(c.what);
    Terminfo terminal;
    if (c.bce) terminal.flags["bce"] = true;
    for (const char* name : c.strings) terminal.strings[name] = std::string(*xterm.String(name));
    std::string bytes;
    VirtualTerminal emulated;
    WithoutLineWrap(emulated);
    TerminalDisplay display(
        [&](std::string_view out) {
          bytes += out;
          emulated.Feed(out);
        },
        {}, ColourDepth::kSixteen, terminal);
    Screen screen = MenuLikeScreen();
    display.Present(screen);
    for (int row = 3; row <= 20; ++row)
      for (int column = 1; column <= kMaxColumns; ++column)
        screen.At(row, column) = Cell{' ', Attribute(7, 4)};
    display.Present(screen);
    ExpectScreenShown(emulated, screen, ColourDepth::kSixteen);
    for (char final : CsiFinals(bytes))
      EXPECT_NE(std::string("HmClh" + c.allowed).find(final), std::string::npos)
          << "sent CSI " << final;
  }
}

// ---- Monochrome ----

struct MonoShown {
  std::uint8_t attribute;
  char text;  // what stands in the cell ('A' printed there)
  bool bold, underline, reverse, blink;
};

TEST(MonoDisplayTest, AttributesShowAsNormalBrightUnderlineAndReverse) {
  const MonoShown cases[] = {
      {0x07, 'A', false, false, false, false}, {0x0F, 'A', true, false, false, false},
      {0x01, 'A', false, true, false, false},  {0x70, 'A', false, false, true, false},
      {0x1E, 'A', true, false, false, false},  {0x62, 'A', false, false, false, false},
      {0x00, ' ', false, false, false, false}, {0xF0, 'A', false, false, true, true},
  };
  Rig rig(ColourDepth::kMono);
  Screen screen;
  for (std::size_t i = 0; i < std::size(cases); ++i)
    screen.At(3, 1 + static_cast<int>(i)) = Cell{'A', cases[i].attribute};
  rig.display.Present(screen);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const MonoShown& c = cases[i];
    SCOPED_TRACE(testing::Message() << "attribute 0x" << std::hex << int{c.attribute});
    const e2e::CellView shown = rig.terminal.Cell(3, 1 + static_cast<int>(i));
    EXPECT_EQ(shown.text, std::string(1, c.text));
    EXPECT_EQ(shown.bold, c.bold);
    EXPECT_EQ(shown.underline, c.underline);
    EXPECT_EQ(shown.reverse, c.reverse);
    EXPECT_EQ(shown.blink, c.blink);
    EXPECT_TRUE(shown.foreground.is_default) << "no colour at all";
    EXPECT_TRUE(shown.background.is_default);
  }
}

TEST(MonoDisplayTest, HighlightedMenuItemsStayDistinctAndChangesLeaveNoAttributes) {
  Rig rig(ColourDepth::kMono);
  Screen screen = MenuLikeScreen();
  screen.At(6, 3) = Cell{'1', Attribute(0, 7)};  // a reversed item number
  rig.display.Present(screen);
  EXPECT_TRUE(rig.terminal.Cell(6, 3).reverse);
  EXPECT_TRUE(rig.terminal.Cell(1, 1).bold) << "bright white on blue";
  // Blanks drawn over reversed and underlined cells must not keep those looks.
  for (Cell& cell : screen.cells) cell = Cell{' ', Attribute(7, 0)};
  rig.display.Present(screen);
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kMaxColumns; ++column) {
      const e2e::CellView shown = rig.terminal.Cell(row, column);
      ASSERT_EQ(shown.text, " ");
      ASSERT_FALSE(shown.reverse || shown.underline) << row << "," << column;
    }
  }
}

// ---- Terminal sizes ----

// A terminal that reports a huge size costs no more than the area kept
// around the picture, and the picture stays centred in it.
TEST(TerminalSizeTest, HugeTerminalKeepsAnAreaAroundTheCentredPicture) {
  std::size_t bytes = 0;
  std::string last;
  TerminalDisplay display(
      [&](std::string_view out) {
        bytes += out.size();
        last = out;
      },
      {65535, 65535}, ColourDepth::kTrueColour);
  Screen screen = MenuLikeScreen();
  screen.cursor_row = 10;
  display.Present(screen);
  EXPECT_LE(display.CellsHeld(),
            2u * TerminalDisplay::kMaxAreaRows * TerminalDisplay::kMaxAreaColumns);
  EXPECT_GT(bytes, 0u);
  // The picture's first cell: row (65535 - 25) / 2 + 1, column (65535 - 80) / 2 + 1.
  screen.At(1, 1) = Cell{'Q', Attribute(7, 0)};
  display.Present(screen);
  EXPECT_NE(last.find("\x1b[32756;32728H"), std::string::npos) << last;
  display.Resize({0, 0});
  display.Present(screen);
  display.Resize({40000, 200});
  display.Present(screen);
}

TEST(TerminalSizeTest, AreaBeyondTheLimitIsLeftAloneAndThePictureCentred) {
  constexpr int kRowsShown = TerminalDisplay::kMaxAreaRows + 20;
  constexpr int kColumnsShown = TerminalDisplay::kMaxAreaColumns + 40;
  Rig rig(ColourDepth::kSixteen, {kRowsShown, kColumnsShown});
  Screen screen = MenuLikeScreen();
  screen.border = 2;
  rig.display.Present(screen);
  const int top = (kRowsShown - kRows) / 2, left = (kColumnsShown - kMaxColumns) / 2;
  ExpectScreenShown(rig.terminal, screen, ColourDepth::kSixteen, top, left);
  const VirtualTerminal& t = rig.terminal;
  // The kept area starts 10 rows and 20 columns in.
  EXPECT_TRUE(t.Cell(1, 1).background.is_default);
  EXPECT_TRUE(t.Cell(10, 500).background.is_default);
  EXPECT_TRUE(t.Cell(150, 20).background.is_default);
  EXPECT_EQ(PcColour(t.Cell(11, 21).background), 2);
  EXPECT_EQ(PcColour(t.Cell(kRowsShown - 10, kColumnsShown - 20).background), 2);
  EXPECT_TRUE(t.Cell(kRowsShown, kColumnsShown).background.is_default);
}

TEST(TerminalSizeTest, ShrinkingGivesTheCellsBack) {
  Rig rig(ColourDepth::kSixteen, {25, 80});
  const std::size_t small = rig.display.CellsHeld();
  EXPECT_EQ(small, 2u * 25 * 80);
  rig.display.Resize({TerminalDisplay::kMaxAreaRows, TerminalDisplay::kMaxAreaColumns});
  rig.display.Present(MenuLikeScreen());
  EXPECT_GT(rig.display.CellsHeld(), 100 * small);
  rig.display.Resize({25, 80});
  EXPECT_EQ(rig.display.CellsHeld(), small);
  rig.display.Present(MenuLikeScreen());
  ExpectScreenShown(rig.terminal, MenuLikeScreen(), ColourDepth::kSixteen);
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// Under a locale that is not UTF-8 only ASCII goes out: line pieces through
// the terminal's line-drawing set where its entry gives one (libvterm shows
// them as the box characters), else as + - |, and the rest in ASCII forms.
TEST(AsciiGlyphSetTest, LinePiecesFromTheLineDrawingSetTheRestInAscii) {
  const std::vector<std::uint8_t> codes = {0xDA, 0xC4, 0xBF, 0xC9, 0xCD, 0xBB, 0xB3, 0xBA,
                                           0xB0, 0xB2, 0xDB, 0x82, 0x10, 0xF8, 0xE1, 'A'};
  const struct {
    const char* name;
    Terminfo terminal;
    std::vector<std::string> shown;
  } cases[] = {
      {"xterm's line drawing",
       Terminfo::Load("xterm-256color"),
       {"┌", "─", "┐", "┌", "─", "┐", "│", "│", "▒", "▒", " ", "e", ">", "°", "B", "A"}},
      {"no line drawing",
       Terminfo{},
       {"+", "-", "+", "+", "-", "+", "|", "|", "#", "#", " ", "e", ">", "o", "B", "A"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualTerminal terminal;
    WithoutLineWrap(terminal);
    std::string written;
    TerminalDisplay display(
        [&](std::string_view bytes) {
          written += bytes;
          terminal.Feed(bytes);
        },
        {}, ColourDepth::kSixteen, c.terminal, GlyphSet::kAscii);
    Screen screen;
    for (std::size_t i = 0; i < codes.size(); ++i)
      screen.At(3, 1 + static_cast<int>(i)) = Cell{codes[i], Attribute(4, 1)};
    display.Present(screen);
    for (std::size_t i = 0; i < codes.size(); ++i)
      EXPECT_EQ(terminal.Cell(3, 1 + static_cast<int>(i)).text, c.shown[i]) << i;
    // The full block: a blank of its colour.
    EXPECT_EQ(PcColour(terminal.Cell(3, 11).background), 4);
    EXPECT_TRUE(std::all_of(written.begin(), written.end(),
                            [](char byte) { return static_cast<unsigned char>(byte) < 0x80; }));
    // The line-drawing set is off again after the picture: what comes next is plain.
    terminal.Feed("\x1b[20;1Hlqx");
    EXPECT_EQ(terminal.RowText(20, 1, 3), "lqx");
  }
}

}  // namespace
}  // namespace vk
