#include "console/console.hpp"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include "console/failure.hpp"
#include "console/keys.hpp"
#include "support/fakes.hpp"

namespace vk {
namespace {

using test::ConsoleFixture;
using test::RowText;

class ConsoleTest : public ::testing::Test, protected ConsoleFixture {
 protected:
  const Screen& screen() { return console.GetScreen(); }
  // Marks every row with its number so movement and scrolling show.
  void FillRows() {
    for (int row = 1; row <= kRows; ++row) {
      console.MoveCursor(row, 1);
      console.PrintText("row" + std::to_string(row));
    }
  }
};

TEST_F(ConsoleTest, TextEndingInLastCellOfRow25DoesNotScroll) {
  FillRows();
  console.MoveCursor(25, 1);
  console.PrintText(std::string(80, 'x'));
  EXPECT_EQ(RowText(screen(), 1, 1, 4), "row1");
  EXPECT_EQ(RowText(screen(), 24, 1, 5), "row24");
  EXPECT_EQ(RowText(screen(), 25), std::string(80, 'x'));
  EXPECT_EQ(console.CursorRow(), 25);
  EXPECT_EQ(console.CursorColumn(), 80);
}

TEST_F(ConsoleTest, LineEndOnRows24And25ScrollsRows1To24Only) {
  for (int start : {24, 25}) {
    SCOPED_TRACE(start);
    console.ClearScreen();
    FillRows();
    console.MoveCursor(start, 10);
    console.PrintLine("");
    EXPECT_EQ(RowText(screen(), 1, 1, 4), "row2");
    EXPECT_EQ(RowText(screen(), 23, 1, 5), "row24");
    EXPECT_EQ(RowText(screen(), 24), std::string(80, ' '));
    EXPECT_EQ(RowText(screen(), 25, 1, 5), "row25");
    EXPECT_EQ(console.CursorRow(), 24);
    EXPECT_EQ(console.CursorColumn(), 1);
  }
}

TEST_F(ConsoleTest, ScrolledInRowTakesCurrentColours) {
  console.SetColours(14, 1);
  console.MoveCursor(24, 1);
  console.PrintLine("");
  EXPECT_EQ(test::BackgroundAt(screen(), 24, 40), 1);
  EXPECT_EQ(test::ForegroundAt(screen(), 24, 40), 14);
}

TEST_F(ConsoleTest, WholeItemsMoveToNextRowUnlessLongerThanARow) {
  struct Case {
    int column;
    int length;
    int first_row, first_column, end_row, end_column;
  };
  const Case cases[] = {
      {75, 10, 6, 1, 6, 11},   // does not fit: starts on the next row
      {75, 6, 5, 75, 5, 80},   // fits exactly: stays, pending wrap at column 80
      {1, 100, 5, 1, 6, 21},   // longer than a row from column 1: wraps
      {10, 100, 6, 1, 7, 21},  // longer than the rest: next row, then wraps
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.column << "+" << c.length);
    console.ClearScreen();
    console.MoveCursor(5, c.column);
    console.PrintText(std::string(static_cast<std::size_t>(c.length), 'a'));
    EXPECT_EQ(screen().At(c.first_row, c.first_column).code, 'a');
    if (c.first_column > 1) {
      EXPECT_EQ(screen().At(c.first_row, c.first_column - 1).code, ' ');
    }
    EXPECT_EQ(console.CursorRow(), c.end_row);
    EXPECT_EQ(console.CursorColumn(), c.end_column);
  }
}

TEST_F(ConsoleTest, LineEndAfterFullRowAdvancesOneRow) {
  console.MoveCursor(3, 1);
  console.PrintLine(std::string(80, 'b'));
  EXPECT_EQ(console.CursorRow(), 4);
  console.PrintText("c");
  EXPECT_EQ(screen().At(4, 1).code, 'c');
}

TEST_F(ConsoleTest, PendingWrapCarriedOutByNextCharacter) {
  console.MoveCursor(3, 80);
  console.PrintText("x");
  EXPECT_EQ(console.CursorRow(), 3);
  console.PrintText("y");
  EXPECT_EQ(screen().At(4, 1).code, 'y');
}

TEST_F(ConsoleTest, ColoursMakeAttributes) {
  console.SetColours(14, 9);
  console.PrintText("a");
  console.SetColours(18, 1);
  console.PrintText("b");
  EXPECT_EQ(test::ForegroundAt(screen(), 1, 1), 14);
  EXPECT_EQ(test::BackgroundAt(screen(), 1, 1), 1);  // 9 shows as 1
  EXPECT_FALSE(test::BlinkingAt(screen(), 1, 1));
  EXPECT_EQ(test::ForegroundAt(screen(), 1, 2), 2);
  EXPECT_TRUE(test::BlinkingAt(screen(), 1, 2));
  console.SetColours(std::nullopt, 4, 3);
  EXPECT_EQ(console.Foreground(), 18);
  EXPECT_EQ(console.Background(), 4);
  EXPECT_EQ(console.Border(), 3);
}

TEST_F(ConsoleTest, OutOfRangeArgumentsFailTheAction) {
  EXPECT_THROW(console.MoveCursor(0, 1), ActionFailure);
  EXPECT_THROW(console.MoveCursor(26, 1), ActionFailure);
  EXPECT_THROW(console.MoveCursor(1, 81), ActionFailure);
  EXPECT_THROW(console.SetColours(32), ActionFailure);
  EXPECT_THROW(console.SetColours(1, 16), ActionFailure);
  EXPECT_THROW(console.SetColours(1, 1, 16), ActionFailure);
  EXPECT_THROW(console.SetTextWidth(60), ActionFailure);
  console.SetTextWidth(40);
  EXPECT_THROW(console.MoveCursor(1, 41), ActionFailure);
  EXPECT_THROW(console.TabTo(41), ActionFailure);
}

TEST_F(ConsoleTest, NumberText) {
  const std::pair<double, const char*> cases[] = {{0, " 0"},
                                                  {14, " 14"},
                                                  {-3, "-3"},
                                                  {0.5, " .5"},
                                                  {2.25, " 2.25"},
                                                  {-0.5, "-.5"},
                                                  {1e7, " 1E+07"},
                                                  {1.0 / 3, " .3333333"},
                                                  {9999999, " 9999999"},
                                                  {123.456, " 123.456"},
                                                  {15360, " 15360"},
                                                  {-1, "-1"}};
  for (auto [number, text] : cases) EXPECT_EQ(Console::NumberText(number), text) << number;
}

TEST_F(ConsoleTest, PrintNumberAddsTrailingBlankAndMovesAsWholeItem) {
  console.MoveCursor(2, 10);
  console.PrintNumber(14);
  EXPECT_EQ(RowText(screen(), 2, 10, 13), " 14 ");
  EXPECT_EQ(console.CursorColumn(), 14);
  console.MoveCursor(3, 78);
  console.PrintNumber(-1, true);  // "-1 " fits exactly in 78-80
  EXPECT_EQ(RowText(screen(), 3, 78, 80), "-1 ");
  EXPECT_EQ(console.CursorRow(), 4);
  console.MoveCursor(5, 79);
  console.PrintNumber(14);  // " 14 " does not fit in 79-80
  EXPECT_EQ(RowText(screen(), 6, 1, 4), " 14 ");
}

TEST_F(ConsoleTest, TabToPrintsBlanksOrGoesToNextRow) {
  console.SetColours(7, 4);
  console.MoveCursor(2, 5);
  console.TabTo(20);
  EXPECT_EQ(console.CursorColumn(), 20);
  EXPECT_EQ(test::BackgroundAt(screen(), 2, 19), 4);
  console.TabTo(10);
  EXPECT_EQ(console.CursorRow(), 3);
  EXPECT_EQ(console.CursorColumn(), 10);
}

TEST_F(ConsoleTest, TextWidthChangeClearsAndKeepsColours) {
  console.SetColours(2, 6);
  console.MoveCursor(10, 10);
  console.PrintText("stay");
  console.SetTextWidth(80);  // already in force: nothing happens
  EXPECT_EQ(RowText(screen(), 10, 10, 13), "stay");
  console.SetTextWidth(40);
  EXPECT_EQ(RowText(screen(), 10), std::string(40, ' '));
  EXPECT_EQ(console.CursorRow(), 1);
  EXPECT_EQ(test::BackgroundAt(screen(), 10, 10), 6);
  console.MoveCursor(1, 38);
  console.PrintText("abcd");  // a whole item in a 40-column row
  EXPECT_EQ(RowText(screen(), 2, 1, 4), "abcd");
}

TEST_F(ConsoleTest, ControlCodesAreNotPlacedInCells) {
  console.MoveCursor(5, 5);
  console.PrintText(
      "a\x07"
      "b\r"
      "c");
  EXPECT_EQ(RowText(screen(), 5, 5, 7), "ab ");
  EXPECT_EQ(screen().At(6, 1).code, 'c');
  console.Flush();
  EXPECT_EQ(display.bells, 1);
  console.PrintText("\x01\x7f");  // codes 1 and 127 are glyphs
  EXPECT_EQ(RowText(screen(), 6, 2, 3), "☺⌂");
}

TEST_F(ConsoleTest, CursorControlsMoveWithinTheScreenWithoutScrolling) {
  struct Case {
    int row, column;
    char code;
    int end_row, end_column;
  };
  const Case cases[] = {
      {5, 5, '\x1c', 5, 6},   {5, 80, '\x1c', 5, 80}, {5, 5, '\x1d', 5, 4}, {5, 1, '\x1d', 5, 1},
      {5, 5, '\x1e', 4, 5},   {1, 5, '\x1e', 1, 5},   {5, 5, '\x1f', 6, 5}, {24, 5, '\x1f', 24, 5},
      {25, 5, '\x1f', 25, 5}, {25, 5, '\x1e', 24, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << "," << c.column << " code " << int{c.code});
    FillRows();
    console.MoveCursor(c.row, c.column);
    console.PrintText(std::string(1, c.code));
    EXPECT_EQ(console.CursorRow(), c.end_row);
    EXPECT_EQ(console.CursorColumn(), c.end_column);
    EXPECT_EQ(RowText(screen(), 1, 1, 4), "row1");
  }
}

TEST_F(ConsoleTest, WaitKeyLeavesScanCodePendingThatPollKeyDoesNotSee) {
  keys.Extended(scan::kLeft).Type("z");
  EXPECT_EQ(console.WaitKey(), '\0');
  EXPECT_EQ(console.PollKey(), "z");
  EXPECT_EQ(console.PollKey(), "");
  EXPECT_EQ(console.WaitKey(), static_cast<char>(75));
}

TEST_F(ConsoleTest, PollKeyReturnsWholeKeyTexts) {
  keys.Extended(scan::kF11).Type("a");
  EXPECT_EQ(console.PollKey(), ExtendedKey(133));
  EXPECT_EQ(console.PollKey(), "a");
  EXPECT_EQ(console.PollKey(), "");
}

TEST_F(ConsoleTest, WaitKeyDiscardDropsPendingScanCodeAndWholeKey) {
  keys.Extended(scan::kDown).Extended(scan::kUp).Type("q");
  EXPECT_EQ(console.WaitKey(), '\0');  // Down's scan code is left pending
  console.WaitKeyDiscard();            // ... and does not end this wait: Up does
  EXPECT_EQ(console.WaitKey(), 'q');
}

TEST_F(ConsoleTest, PauseEndsEarlyOnKeyAndLeavesItWaiting) {
  keys.After(0.5).Type("k");
  const Duration before = clock.Monotonic();
  console.PauseSeconds(2);
  EXPECT_EQ(clock.Monotonic() - before, std::chrono::milliseconds(500));
  EXPECT_EQ(console.PollKey(), "k");
  console.PauseSeconds(2);  // no key: the full time
  EXPECT_EQ(clock.Monotonic() - before, std::chrono::milliseconds(2500));
}

TEST_F(ConsoleTest, DateAndTimeTexts) {
  clock.SetWallTime({1996, 3, 7, 9, 5, 3, 0});
  EXPECT_EQ(console.DateText(), "03-07-1996");
  EXPECT_EQ(console.TimeText(), "09:05:03");
  clock.Advance(std::chrono::hours(15));
  EXPECT_EQ(console.DateText(), "03-08-1996");
  EXPECT_EQ(console.TimeText(), "00:05:03");
}

TEST_F(ConsoleTest, RandomFollowsTheGeneratorBitForBit) {
  // The first states from 50000h, worked out by hand: B49EC3h, 888E7Ah, 945B55h.
  const struct {
    int state;
    double fraction;
  } draws[] = {{0xB49EC3, 0.7055475115776062},
               {0x888E7A, 0.5334240198135376},
               {0x945B55, 0.5795186161994934}};
  for (const auto& draw : draws) {
    EXPECT_DOUBLE_EQ(console.Random(), draw.fraction);
    EXPECT_EQ(console.RandomState(), draw.state);
  }
}

TEST_F(ConsoleTest, ReseedReplacesUpper16BitsKeepingLow8) {
  const int low = console.RandomState() & 0xFF;
  console.Reseed(2.0);  // 2.0 = 4000 0000 0000 0000h: words 3 and 2 are 4000h and 0
  EXPECT_EQ(console.RandomState(), (0x4000 << 8) | low);
  console.Random();
  const int state = console.RandomState();
  console.Reseed(2.0);  // same seed again: same upper bits, but the low byte moved on
  EXPECT_EQ(console.RandomState(), (0x4000 << 8) | (state & 0xFF));
}

TEST_F(ConsoleTest, ReseedTakesTheThirdAndFourthWordsOfTheDouble) {
  // Words least significant first: 1996 = 409F 3000 0000 0000h, 0.1 = 3FB9 9999 9999 999Ah.
  const std::pair<double, int> cases[] = {
      {1996.0, 0x409F ^ 0x3000}, {0.1, 0x3FB9 ^ 0x9999}, {-1.0, 0xBFF0}};
  for (auto [seed, upper] : cases) {
    SCOPED_TRACE(seed);
    console.Random();
    const int low = console.RandomState() & 0xFF;
    console.Reseed(seed);
    EXPECT_EQ(console.RandomState(), (upper << 8) | low);
  }
}

class ReadLineTest : public ConsoleTest {};

TEST_F(ReadLineTest, PromptAndEditingKeys) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    const char* result;
  };
  auto ext = [](int scan) { return ExtendedKey(scan); };
  const Case cases[] = {
      {"plain", {"a", "b", "c"}, "abc"},
      {"backspace", {"a", "b", "\b", "c"}, "ac"},
      {"insert in middle", {"a", "c", ext(scan::kLeft), "b"}, "abc"},
      {"overwrite", {"a", "b", "c", ext(scan::kHome), ext(scan::kIns), "x"}, "xbc"},
      {"delete", {"a", "b", "c", ext(scan::kHome), ext(scan::kDel)}, "bc"},
      {"end", {"a", "b", ext(scan::kHome), ext(scan::kEnd), "c"}, "abc"},
      {"ctrl end", {"a", "b", "c", ext(scan::kLeft), ext(scan::kLeft), ext(scan::kCtrlEnd)}, "a"},
      {"ctrl left", {"o", "n", "e", " ", "t", "w", "o", ext(scan::kCtrlLeft), "X"}, "one Xtwo"},
      {"ctrl right",
       {"o", "n", "e", " ", "t", "w", "o", ext(scan::kHome), ext(scan::kCtrlRight), "X"},
       "one Xtwo"},
      {"blanks kept", {" ", "a", " ", " "}, " a  "},
      {"empty", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    console.ClearScreen();
    for (const auto& key : c.keys) keys.Press(key);
    keys.Enter();
    console.MoveCursor(17, 1);
    EXPECT_EQ(console.ReadLine("Name:"), c.result);
    EXPECT_EQ(RowText(screen(), 17, 1, 5), "Name:");
    EXPECT_EQ(RowText(screen(), 17, 6, 5 + static_cast<int>(std::string(c.result).size())),
              c.result);
    EXPECT_EQ(console.CursorRow(), 18);
    EXPECT_EQ(console.CursorColumn(), 1);
  }
}

// The cells a deletion frees are blanked; the rest of the row keeps what
// stood there before the prompt.
TEST_F(ReadLineTest, DeletionsBlankTheCellsTheyFree) {
  const struct {
    const char* name;
    std::vector<std::string> keys;
    const char* row;  // columns 1-12 of row 17 after Enter
  } cases[] = {
      {"ctrl end",
       {"a", "b", "c", "d", ExtendedKey(scan::kHome), ExtendedKey(scan::kRight),
        ExtendedKey(scan::kCtrlEnd)},
       "> a   ######"},
      {"esc then shorter", {"a", "b", "c", "d", "\x1b", "x"}, "> x   ######"},
      {"backspace in the middle", {"a", "b", "c", ExtendedKey(scan::kLeft), "\b"}, "> ac  ######"},
      {"delete",
       {"a", "b", "c", ExtendedKey(scan::kHome), ExtendedKey(scan::kDel)},
       "> bc  ######"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    console.ClearScreen();
    console.MoveCursor(17, 1);
    console.PrintText("      ######");
    for (const auto& key : c.keys) keys.Press(key);
    keys.Enter();
    console.MoveCursor(17, 1);
    console.ReadLine("> ");
    EXPECT_EQ(RowText(screen(), 17, 1, 12), c.row);
  }
}

TEST_F(ReadLineTest, LongLineWrapsOverRowsAndScrolls) {
  const std::string text(255, 'w');
  keys.Type(text + "extra").Enter();  // beyond 255 characters nothing more is taken
  console.MoveCursor(23, 1);
  EXPECT_EQ(console.ReadLine("> "), text);
  // 2 + 255 characters need four rows from row 23: rows 1-24 scroll twice
  // while typing, and once more for the line end after Enter.
  EXPECT_EQ(RowText(screen(), 20, 1, 3), "> w");
  EXPECT_EQ(RowText(screen(), 23, 1, 18), std::string(17, 'w') + " ");
  EXPECT_EQ(console.CursorRow(), 24);
  EXPECT_EQ(console.CursorColumn(), 1);
}

TEST_F(ReadLineTest, LineFillingItsRowEndsOneRowDown) {
  keys.Type(std::string(75, 'f')).Enter();
  console.MoveCursor(10, 1);
  console.ReadLine("12345");
  EXPECT_EQ(console.CursorRow(), 11);
}

TEST_F(ReadLineTest, LineOnRow25StaysInItsRowAndScrollsNothing) {
  FillRows();
  keys.Type("abcdefgh").Enter();
  console.MoveCursor(25, 75);
  EXPECT_EQ(console.ReadLine(""), "abcdef");  // the six cells left in the row
  EXPECT_EQ(RowText(screen(), 25, 75, 80), "abcdef");
  // While the row was full the cursor stood on the last cell, never below row 25.
  EXPECT_EQ(display.last.cursor_row, 25);
  EXPECT_EQ(display.last.cursor_column, 80);
  // Nothing scrolled while typing; the line end after Enter scrolls once.
  EXPECT_EQ(RowText(screen(), 1, 1, 4), "row2");
  EXPECT_EQ(RowText(screen(), 23, 1, 5), "row24");
  EXPECT_EQ(console.CursorRow(), 24);
  EXPECT_EQ(console.CursorColumn(), 1);
}

TEST_F(ReadLineTest, ReadItemRedoesListsAndTrims) {
  keys.Line("12,3").Line("  7  ");
  console.MoveCursor(10, 1);
  EXPECT_EQ(console.ReadItem("? "), "7");
  EXPECT_EQ(RowText(screen(), 10, 1, 6), "? 12,3");
  EXPECT_EQ(RowText(screen(), 12, 1, 15), "Redo from start");
  EXPECT_EQ(RowText(screen(), 13, 1, 7), "?   7  ");
}

TEST_F(ReadLineTest, ReadItemQuotesAndEmpty) {
  keys.Line(" \"a, b\" ").Line("");
  EXPECT_EQ(console.ReadItem(""), "a, b");
  EXPECT_EQ(console.ReadItem(""), "");
}

TEST_F(ConsoleTest, EmptyScriptFailsInsteadOfHanging) {
  testing::TestPartResultArray failures;
  {
    testing::ScopedFakeTestPartResultReporter reporter(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    EXPECT_THROW(console.WaitKey(), std::runtime_error);
  }
  ASSERT_EQ(failures.size(), 1);
  EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("key script is empty"),
            std::string::npos);
}

}  // namespace
}  // namespace vk
