#include "console/draw.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/fakes.hpp"

namespace vk {
namespace {

using test::RowText;

class DrawTest : public ::testing::Test, protected test::ConsoleFixture {
 protected:
  // Every cell a dot in 7 on 0, so what a drawing leaves alone shows.
  void Dots() {
    for (int row = 1; row <= kRows; ++row) {
      console.MoveCursor(row, 1);
      console.PrintText(std::string(80, '.'));
    }
  }
  std::string Text(int row, int first, int last) {
    return RowText(console.GetScreen(), row, first, last);
  }
  Cell At(int row, int column) { return console.GetScreen().At(row, column); }
};

TEST_F(DrawTest, BoxBlanksOrKeepsItsInside) {
  Dots();
  draw::DrawBox(console, {2, 3, 4, 6}, draw::LineStyle::kSingle);
  draw::DrawBox(console, {2, 20, 3, 5}, draw::LineStyle::kDouble, draw::Interior::kKeep);
  const std::string rows[] = {
      "..................",        "..┌────┐...........╔═══╗.", "..│    │...........║...║.",
      "..│    │...........╚═══╝.", "..└────┘..........",        "..................",
  };
  for (int row = 1; row <= 6; ++row) {
    const std::string& want = rows[row - 1];
    EXPECT_EQ(Text(row, 1, row >= 2 && row <= 4 ? 25 : 18), want) << "row " << row;
  }
}

TEST_F(DrawTest, BoxOnTheLastRowScrollsNothing) {
  Dots();
  draw::DrawBox(console, {23, 1, 3, 80}, draw::LineStyle::kDouble);
  EXPECT_EQ(Text(1, 1, 3), "...");
  EXPECT_EQ(Text(22, 1, 3), "...");
  EXPECT_EQ(Text(23, 1, 2), "╔═");
  EXPECT_EQ(Text(25, 79, 80), "═╝");
}

TEST_F(DrawTest, ShadowLiesLeftOfAndBelowTheBoxInBlackAndTheColoursStay) {
  Dots();
  console.SetColours(14, 1);
  const draw::Rect box{3, 5, 4, 10};  // rows 3-6, columns 5-14
  draw::DrawShadow(console, box);
  EXPECT_EQ(console.Foreground(), 14);
  EXPECT_EQ(console.Background(), 1);
  for (int row = 1; row <= 8; ++row) {
    for (int column = 1; column <= 16; ++column) {
      const bool left = column == 4 && row >= 4 && row <= 6;
      const bool below = row == 7 && column >= 4 && column <= 13;
      const bool shadow = left || below;
      SCOPED_TRACE(testing::Message() << "row " << row << ", column " << column);
      EXPECT_EQ(At(row, column).code, shadow ? ' ' : '.');
      EXPECT_EQ(At(row, column).attr, shadow ? 0x00 : 0x07);
    }
  }
}

// PrintAt leaves the cursor behind the text on its row; PrintLineAt ends the
// line, which on row 24 scrolls rows 1-24 up one.
TEST_F(DrawTest, PrintAtAndPrintLineAtStartWhereTheyAreTold) {
  Dots();
  draw::PrintAt(console, 3, 78, "ab");
  EXPECT_EQ(Text(3, 76, 80), "..ab.");
  EXPECT_EQ(console.CursorRow(), 3);
  EXPECT_EQ(console.CursorColumn(), 80);
  draw::PrintLineAt(console, 5, 2, "cd");
  EXPECT_EQ(Text(5, 1, 4), ".cd.");
  EXPECT_EQ(console.CursorRow(), 6);
  EXPECT_EQ(console.CursorColumn(), 1);
  draw::PrintLineAt(console, 24, 1, "last");
  EXPECT_EQ(Text(23, 1, 5), "last.");
  EXPECT_EQ(Text(4, 1, 4), ".cd.");
  EXPECT_EQ(console.CursorRow(), 24);
}

// Only a-z change; the bytes beside them in ASCII and code page 437's
// letters (0x81 u with diaeresis, 0xA4 n with tilde) stay.
TEST(DrawTextTest, UpperAsciiChangesTheAsciiLettersOnly) {
  const std::pair<char, char> cases[] = {
      {'a', 'A'}, {'m', 'M'}, {'z', 'Z'}, {'A', 'A'},       {'Z', 'Z'},       {'`', '`'},
      {'{', '{'}, {'@', '@'}, {'1', '1'}, {'\x81', '\x81'}, {'\xA4', '\xA4'}, {'\0', '\0'},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(draw::UpperAscii(in), out) << static_cast<int>(in);
}

TEST(DrawTextTest, RepeatedPaddedAndNumberedTexts) {
  EXPECT_EQ(draw::Repeat("ab", 3), "ababab");
  EXPECT_EQ(draw::Repeat('-', 0), "");
  EXPECT_EQ(draw::Repeat('-', -2), "");
  EXPECT_EQ(draw::Blanks(3), "   ");
  EXPECT_EQ(draw::PadTo("ab", 5), "ab   ");
  EXPECT_EQ(draw::PadTo("abcdef", 3), "abcdef");
  EXPECT_EQ(draw::EdgeRow('<', '=', 3, '>'), "<===>");
  const struct {
    int value;
    const char* two_digits;
    const char* right_aligned_2;
    const char* zero_padded_3;
  } numbers[] = {
      {0, "00", " 0", "000"},  {5, "05", " 5", "005"},    {17, "17", "17", "017"},
      {99, "99", "99", "099"}, {100, "00", "100", "100"}, {1996, "96", "1996", "1996"},
  };
  for (const auto& n : numbers) {
    EXPECT_EQ(draw::TwoDigits(n.value), n.two_digits) << n.value;
    EXPECT_EQ(draw::RightAligned(n.value, 2), n.right_aligned_2) << n.value;
    EXPECT_EQ(draw::ZeroPadded(n.value, 3), n.zero_padded_3) << n.value;
  }
}

// Codes 7 to 13 and 28 to 31 are acted on; every other code, 0 included, is
// placed in its cell.
TEST_F(DrawTest, ControlCodesAreTheOnesTheConsoleDoesNotShow) {
  const std::set<int> controls = {7, 8, 9, 10, 11, 12, 13, 28, 29, 30, 31};
  for (int code = 0; code <= 255; ++code) {
    console.SetColours(7, 0);
    console.ClearScreen();
    console.MoveCursor(5, 5);
    console.PrintText(std::string(1, static_cast<char>(code)));
    const bool control = controls.contains(code);
    EXPECT_EQ(draw::IsConsoleControl(static_cast<std::uint8_t>(code)), control) << code;
    EXPECT_EQ(At(5, 5).code == code, !control) << code;
  }
}

}  // namespace
}  // namespace vk
