#include <gtest/gtest.h>

#include <string>

#include "tools/tool_fixture.hpp"
#include "tools/tools.hpp"

namespace vk::test {
namespace {

// The month view standing when the user typed `entry` and then pressed E.
Screen MonthAfterEntry(ToolFixture& f, const std::string& entry) {
  f.script.Type("C").Line(entry).Type("E");
  CalendarScreen(f.console);
  return f.keys.seen.back();
}

std::string Cells(const Screen& s, int row, int first, int last) {
  return RowText(s, row, first, last);
}

struct MonthCase {
  const char* entry;
  const char* title;
  int first_column;  // of day 1, on row 5
  int last_day;
  int last_row;
  int last_column;
};

void PrintTo(const MonthCase& c, std::ostream* out) {
  *out << c.entry;
}

class TypedMonth : public ::testing::TestWithParam<MonthCase> {};

TEST_P(TypedMonth, StartsOnItsWeekdayAndEndsOnItsLastDay) {
  const MonthCase c = GetParam();
  ToolFixture f;
  const Screen s = MonthAfterEntry(f, c.entry);
  EXPECT_EQ(Cells(s, 1, 17, 24), c.title);
  EXPECT_EQ(Cells(s, 5, c.first_column, c.first_column + 1), " 1");
  EXPECT_EQ(Cells(s, 5, 8, c.first_column - 1), std::string(c.first_column - 8, ' '));
  EXPECT_EQ(Cells(s, c.last_row, c.last_column, c.last_column + 1), std::to_string(c.last_day));
  EXPECT_EQ(Cells(s, c.last_row, c.last_column + 2, 33), std::string(33 - c.last_column - 1, ' '));
  for (int row = c.last_row + 1; row <= 16; ++row) {
    EXPECT_EQ(Cells(s, row, 7, 33), std::string(27, ' ')) << "row " << row;
  }
}

INSTANTIATE_TEST_SUITE_P(Months, TypedMonth,
                         ::testing::Values(MonthCase{"01/96", "JAN 1996", 12, 31, 13, 20},
                                           MonthCase{"02/96", "FEB 1996", 24, 29, 13, 24},
                                           MonthCase{"03/96", "MAR 1996", 28, 31, 15, 8},
                                           MonthCase{"01/00", "JAN 1900", 12, 31, 13, 20},
                                           MonthCase{"02/00", "FEB 1900", 24, 28, 13, 20},
                                           MonthCase{"12/99", "DEC 1999", 20, 31, 13, 28},
                                           MonthCase{"03/97", "MAR 1997", 32, 31, 15, 12},
                                           MonthCase{"03-96", "MAR 1996", 28, 31, 15, 8},
                                           MonthCase{"12/26", "DEC 1926", 20, 31, 13, 28},
                                           MonthCase{"01/ab", "JAN 19ab", 12, 31, 13, 20}),
                         [](const auto& p) {
                           // 03/96 becomes Entry_03_96, 03-96 Entry_03_dash_96.
                           std::string name = "Entry_";
                           for (const char* c = p.param.entry; *c != '\0'; ++c) {
                             if (*c == '/') {
                               name += '_';
                             } else if (*c == '-') {
                               name += "_dash_";
                             } else {
                               name += *c;
                             }
                           }
                           return name;
                         });

TEST(Calendar, OpensOnTodaysMonthWithTodayBoxed) {
  ToolFixture f({2026, 12, 22, 9, 0, 0, 0});  // a Tuesday
  f.script.Type("E");
  CalendarScreen(f.console);
  const Screen& s = f.BeforeKey(0);
  EXPECT_EQ(Cells(s, 1, 17, 24), "DEC 2026");
  EXPECT_EQ(Cells(s, 5, 16, 17), " 1");  // 1 December 2026 is a Tuesday
  EXPECT_EQ(Cells(s, 10, 15, 18), "╔══╗");
  EXPECT_EQ(Cells(s, 11, 15, 18), "║22║");
  EXPECT_EQ(Cells(s, 12, 15, 18), "╚══╝");
  EXPECT_EQ(ForegroundAt(s, 11, 16), 13);
  EXPECT_EQ(ForegroundAt(s, 11, 20), 15);  // the next day is back in white
  EXPECT_EQ(Cells(s, 11, 19, 21), " 23");
}

struct BoxCase {
  LocalTime today;
  int row, column;  // of the day number
  const char* middle;
  const char* top;
};

TEST(Calendar, BoxesTodayOnASundayAndASaturdayUnderTheFrame) {
  const BoxCase cases[] = {
      {{1996, 3, 3}, 7, 8, "║ 3║", "╔══╗"},   // Sunday: the left edge inside the frame
      {{1996, 3, 2}, 5, 32, "║ 2│", "╔══│"},  // Saturday: the frame covers the right edge
  };
  for (const BoxCase& c : cases) {
    ToolFixture f(c.today);
    f.script.Type("E");
    CalendarScreen(f.console);
    const Screen& s = f.BeforeKey(0);
    EXPECT_EQ(Cells(s, c.row, c.column - 1, c.column + 2), c.middle);
    EXPECT_EQ(Cells(s, c.row - 1, c.column - 1, c.column + 2), c.top);
    EXPECT_EQ(ForegroundAt(s, c.row, c.column), 13);
  }
}

TEST(Calendar, BoxesOnlyTheMonthOfTheSameFourDigitYear) {
  // Today is 22 December 2026: December 1926 and March 2026 have no box.
  for (const char* entry : {"12/26", "03/96"}) {
    ToolFixture f({2026, 12, 22});
    const Screen s = MonthAfterEntry(f, entry);
    for (int row = 4; row <= 16; ++row) {
      for (int column = 7; column <= 33; ++column) {
        ASSERT_NE(ForegroundAt(s, row, column), 13) << entry << " " << row << "," << column;
      }
    }
  }
}

TEST(Calendar, RefusesWrongLengthsAndMonthsAndShowsTheMessageForASecond) {
  ToolFixture f;
  const char* refused[] = {"1/96", "01/1996", "13/96", "00/96", ""};
  f.script.Type("c");
  for (const char* line : refused) f.script.Line(line);
  f.script.Line("02/96").Type("e");
  CalendarScreen(f.console);

  int messages = 0;
  bool showing = false;
  for (std::size_t i = 0; i < f.display.shown.size(); ++i) {
    const bool has = RowText(f.display.shown[i], 5).starts_with("Invalid date entry, try again!");
    if (has && !showing) {
      ++messages;
      ASSERT_LT(i + 1, f.display.shown.size());
      EXPECT_GE(f.display.times[i + 1] - f.display.times[i], std::chrono::milliseconds(900));
      EXPECT_EQ(RowText(f.display.shown[i], 4, 1, 33), "  Enter Month/Year Please MM/YY: ");
    }
    showing = has;
  }
  EXPECT_EQ(messages, 5);
  EXPECT_EQ(Cells(f.keys.seen.back(), 1, 17, 24), "FEB 1996");
}

TEST(Calendar, IgnoresOtherKeysAndLeavesOnEachExitKey) {
  for (const std::string exit : {"E", "e", "\x1b", "\r"}) {
    ToolFixture f({1996, 3, 7});
    f.script.Type("X5").Extended(72).Press(exit);
    CalendarScreen(f.console);
    EXPECT_EQ(ScreenText(f.BeforeKey(3)), ScreenText(f.BeforeKey(0)));
    EXPECT_TRUE(f.script.Empty());
    EXPECT_EQ(f.Now().width, 80);
  }
}

}  // namespace
}  // namespace vk::test
