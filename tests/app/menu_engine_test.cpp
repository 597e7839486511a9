#include "app/menu_engine.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "app_fixture.hpp"
#include "console/keys.hpp"

namespace vk {
namespace {

using test::MenuFixture;
using test::Times;

class MenuEngineTest : public ::testing::Test, protected MenuFixture {
 protected:
  void ExpectShadow(int row, int first, int last) {
    for (int column = first; column <= last; ++column) {
      SCOPED_TRACE(testing::Message() << "shadow at row " << row << ", column " << column);
      EXPECT_EQ(screen().At(row, column).code, ' ');
      EXPECT_EQ(screen().At(row, column).attr, 0x00);
    }
  }
  void ExpectColours(int row, int first, int last, int foreground, int background) {
    for (int column = first; column <= last; ++column) {
      SCOPED_TRACE(testing::Message() << "row " << row << ", column " << column);
      EXPECT_EQ(test::ForegroundAt(screen(), row, column), foreground);
      EXPECT_EQ(test::BackgroundAt(screen(), row, column), background);
    }
  }
};

// Esc is read before the date and time are written on a pass, so scripts that
// look at the bar let one pass go by first. Whole screens are compared with
// their goldens in screen_goldens_test.cpp.

struct BoxCase {
  const char* name;
  std::vector<int> moves;  // scan codes
  int left_column;
  int right_column;
  int title_column;
  int item_count;
};

void PrintTo(const BoxCase& c, std::ostream* out) {
  *out << c.name;
}

class BoxGeometryTest : public MenuEngineTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoxGeometryTest, BoxSitsUnderItsTitleOrIsPushedLeft) {
  const BoxCase& c = GetParam();
  for (int scan_code : c.moves) keys.Extended(scan_code);
  keys.Esc();
  Pick();
  EXPECT_EQ(Text(4, c.left_column, c.left_column), "┌");
  EXPECT_EQ(Text(4, c.title_column, c.title_column + 2), "┘ └");
  EXPECT_EQ(Text(4, c.right_column, c.right_column), "┐");
  const int bottom = 5 + c.item_count;
  EXPECT_EQ(Text(bottom, c.left_column, c.left_column), "└");
  EXPECT_EQ(Text(bottom, c.right_column, c.right_column), "┘");
  ExpectShadow(bottom + 1, c.left_column - 1, c.right_column - 1);
  ExpectShadow(5, c.left_column - 1, c.left_column - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Menus, BoxGeometryTest,
    ::testing::Values(BoxCase{"A", {}, 4, 30, 5, 7},
                      BoxCase{"D", {scan::kRight, scan::kRight, scan::kRight}, 11, 38, 14, 9},
                      BoxCase{"X", {scan::kLeft}, 49, 77, 74, 2},
                      BoxCase{"W", {scan::kLeft, scan::kLeft}, 20, 77, 71, 9}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(MenuEngineTest, ChangingMenuErasesThePreviousBoxAndItsShadow) {
  keys.Extended(scan::kLeft).Esc();  // from " A " (columns 3-30, rows 4-13) to " X "
  Pick();
  for (int row = 5; row <= 13; ++row) EXPECT_EQ(Text(row, 3, 30), Times("░", 28)) << row;
  ExpectShadow(4, 2, 48);
  ExpectColours(2, 5, 7, 14, 1);
  ExpectColours(2, 74, 76, 2, 6);
}

struct PickCase {
  const char* name;
  std::string keys;  // ordinary characters; '<' '>' '^' 'v' stand for the arrows
  SelectionCode code;
};

void PrintTo(const PickCase& c, std::ostream* out) {
  *out << c.name;
}

class PickTest : public MenuEngineTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PickTest, KeysPickTheExpectedItem) {
  for (char c : GetParam().keys) {
    switch (c) {
      case '<':
        keys.Extended(scan::kLeft);
        break;
      case '>':
        keys.Extended(scan::kRight);
        break;
      case '^':
        keys.Extended(scan::kUp);
        break;
      case 'v':
        keys.Extended(scan::kDown);
        break;
      case 'F':
        keys.Extended(scan::kF1);
        break;
      default:
        keys.Press(std::string(1, c));
    }
  }
  EXPECT_EQ(Pick(), GetParam().code);
  EXPECT_TRUE(keys.Empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, PickTest,
                         ::testing::Values(PickCase{"EnterOnFirstItem", "\r", 1},
                                           PickCase{"RightFromLastMenuWrapsToFirst", "<>\r", 1},
                                           PickCase{"LeftFromFirstMenuWrapsToLast", "<\r", 231},
                                           PickCase{"UpFromFirstItemWrapsToLast", "^\r", 7},
                                           PickCase{"DownFromLastItemWrapsToFirst", "vvvvvvv\r", 1},
                                           PickCase{"DownStepsItems", "vv\r", 3},
                                           PickCase{"RightResetsItem", "vv>\r", 11},
                                           PickCase{"DigitPicksAtOnce", "5", 5},
                                           PickCase{"DigitBeyondItemsIsIgnored", "<3\r", 231},
                                           PickCase{"DigitWithinItemsOfShortMenu", "<72", 232},
                                           PickCase{"EightInMenuAIsIgnored", "8\r", 1},
                                           PickCase{"LowerCaseLetterOpensMenu", "c\r", 21},
                                           PickCase{"SameLetterAgainKeepsOnlyMenu", "cc\r", 21},
                                           PickCase{"LetterThenDigit", "t8", 198},
                                           PickCase{"UnknownLetterIsIgnored", "z\r", 1},
                                           PickCase{"OtherExtendedKeyIsIgnored", "F\r", 1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(MenuEngineTest, HighlightMovesWithoutTouchingTheBoxEdge) {
  keys.Extended(scan::kUp).Esc();
  Pick();
  ExpectColours(5, 5, 28, 14, 1);  // item 1 back to normal
  ExpectColours(11, 5, 28, 2, 6);  // item 7 selected
  ExpectColours(11, 29, 30, 14, 1);
}

// Titles sharing letters, to show how repeated letters step through them.
class LetterSearchTest : public MenuEngineTest {
 protected:
  LetterSearchTest() {
    catalogue = {};
    const char* titles[] = {" A ", " B ", " A ", " C "};
    for (int k = 0; k < 4; ++k) {
      catalogue.menus[static_cast<std::size_t>(k)] = {titles[k], "menu", {" one ", " two "}};
    }
  }
};

TEST_F(LetterSearchTest, RepeatedLetterStepsThroughMatchingTitlesAndWraps) {
  struct Case {
    std::string keys;
    SelectionCode code;
  } cases[] = {
      {"a\r", 1},
      {"aa\r", 21},
      {"aaa\r", 1},
      {"ca\r", 1},  // from the last match the search wraps to the first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    keys.Type(c.keys);
    EXPECT_EQ(Pick(), c.code);
  }
}

TEST_F(LetterSearchTest, AfterRightTheSearchStartsAtTheCurrentMenu) {
  keys.Extended(scan::kRight).Type("a\r");  // on " B ": the next " A " is menu 2
  EXPECT_EQ(Pick(), 21);
  keys.Extended(scan::kRight).Extended(scan::kRight).Type("a\r");  // on the second " A "
  EXPECT_EQ(Pick(), 21);
}

struct ClockCase {
  int hour;
  int minute;
  const char* text;
};

TEST_F(MenuEngineTest, BarClockIsATwelveHourClock) {
  const ClockCase cases[] = {
      {0, 30, "►12:30 Am◄"},  {9, 7, "► 9:07 Am◄"},  {11, 59, "►11:59 Am◄"},
      {12, 15, "►12:15 Pm◄"}, {13, 5, "► 1:05 Pm◄"}, {23, 59, "►11:59 Pm◄"},
  };
  for (const ClockCase& c : cases) {
    SCOPED_TRACE(c.text);
    clock.SetWallTime({2026, 12, 22, c.hour, c.minute, 10, 0});
    keys.After(0.1).Esc();
    Pick();
    EXPECT_EQ(Text(1, 69, 78), c.text);
    EXPECT_EQ(Text(1, 4, 14), "►Dec 22,26◄");
  }
}

TEST_F(MenuEngineTest, DateAndTimeSwitchedOffLeaveTheFrame) {
  settings.TimeDisplay = 0;
  settings.DateDisplay = 0;
  keys.After(0.1).Esc();
  Pick();
  EXPECT_EQ(Text(1, 3, 15), "┌" + Times("─", 12));
  EXPECT_EQ(Text(1, 66, 79), Times("─", 13) + "┐");
}

TEST_F(MenuEngineTest, ClockFollowsTheHostClockWhileIdleWithoutSpinning) {
  clock.SetWallTime({1996, 3, 7, 10, 0, 59, 500});
  keys.After(0.6).Press("v").After(120.0).Esc();
  Pick();
  EXPECT_EQ(Text(1, 69, 78), "►10:03 Am◄");
  // A pass a second while idle (each shows the screen at most twice), not a busy loop.
  EXPECT_LE(display.presents, 2 * 125);
}

TEST_F(MenuEngineTest, TimeTextChangesWithinASecondOfTheMinute) {
  clock.SetWallTime({1996, 3, 7, 10, 0, 59, 0});
  keys.After(1.2).Esc();  // Esc read at 10:01:00.2
  Pick();
  EXPECT_EQ(Text(1, 69, 78), "►10:01 Am◄");
}

// Going Right through the bar, the description row holds only the current
// menu's centred description: nothing of an earlier, longer one is left over.
TEST_F(MenuEngineTest, DescriptionRowShowsOnlyTheCurrentDescription) {
  for (int menu = 0; menu < MenuCount(catalogue); ++menu) {
    const std::string& description = catalogue.menus[static_cast<std::size_t>(menu)].description;
    SCOPED_TRACE(description);
    for (int k = 0; k < menu; ++k) keys.Extended(scan::kRight);
    keys.Esc();
    Pick();
    const std::size_t q = (80 - description.size()) / 2;
    std::string expected = std::string(q, ' ') + description;
    expected.resize(80, ' ');
    EXPECT_EQ(Text(25, 1, 80), expected);
    ExpectColours(25, 1, 80, 1, 6);
  }
}

TEST_F(MenuEngineTest, EscEndsAtOnceLeavingTheScreenAsItStands) {
  keys.Extended(scan::kRight).Esc();
  EXPECT_EQ(Pick(), std::nullopt);
  EXPECT_EQ(Text(25, 21, 60), "Make Changes In Menu's color and Design.");
  EXPECT_TRUE(keys.Empty());
}

// Keeps every screen shown while the blanker has the screen black.
class BlankedScreens : public Display {
 public:
  void Present(const Screen& screen) override {
    if (test::BackgroundAt(screen, 25, 80) == 0 && test::ForegroundAt(screen, 25, 80) == 0) {
      shown.push_back(screen);
    }
  }
  void Bell() override {}
  std::vector<Screen> shown;
};

class BlankerTest : public MenuEngineTest {
 protected:
  BlankedScreens blanked;
  Console blanker_console{keys, blanked, clock};
  std::optional<SelectionCode> RunBlanker() {
    return RunMenu(blanker_console, tone, catalogue, settings, kTopLineMessage);
  }
};

TEST_F(BlankerTest, StartsWhenTheMinuteHasAdvancedByMoreThanTwo) {
  settings.ScreenBlank = 1;
  clock.SetWallTime({1996, 3, 7, 10, 5, 59, 0});
  keys.After(180.0).Press("x").Esc();
  EXPECT_EQ(RunBlanker(), std::nullopt);
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_EQ(tones[0].frequency_hz, 600);
  EXPECT_EQ(tones[0].ticks, 3);
  EXPECT_EQ(tones[1].frequency_hz, 400);
  EXPECT_EQ(tones[1].ticks, 3);
  EXPECT_EQ(tones[0].at.hour, 10);
  EXPECT_EQ(tones[0].at.minute, 8);
  EXPECT_EQ(tones[0].at.second, 0);
  // About once a second a new message position, the old message erased.
  ASSERT_GE(blanked.shown.size(), 50u);
  std::set<std::pair<int, int>> positions;
  for (const Screen& shown : blanked.shown) {
    int messages = 0;
    for (int row = 1; row <= 25; ++row) {
      const std::string text = test::RowText(shown, row);
      const std::size_t at = text.find("...Press Any Key...");
      if (at == std::string::npos) continue;
      ++messages;
      EXPECT_LE(row, 24);
      EXPECT_LE(at + 1, 60u);
      positions.insert({row, static_cast<int>(at) + 1});
    }
    EXPECT_LE(messages, 1);
  }
  EXPECT_GT(positions.size(), 10u);
  // The key repaints the menu from its first screen.
  EXPECT_EQ(test::RowText(blanker_console.GetScreen(), 25, 16, 64),
            "Display Information About Professional Velkarion.");
}

TEST_F(BlankerTest, EscWhileBlankedOnlyWakesTheScreen) {
  settings.ScreenBlank = 1;
  clock.SetWallTime({1996, 3, 7, 10, 5, 0, 0});
  keys.After(300.0).Esc().Extended(scan::kRight).Press("\r");
  EXPECT_EQ(RunBlanker(), 11);
  EXPECT_EQ(tones.size(), 2u);
}

TEST_F(BlankerTest, WaitBegunInMinutes57To59NeverBlanks) {
  settings.ScreenBlank = 1;
  for (int minute : {57, 58, 59}) {
    SCOPED_TRACE(minute);
    clock.SetWallTime({1996, 3, 7, 10, minute, 30, 0});
    keys.After(90 * 60.0).Esc();
    RunBlanker();
    EXPECT_TRUE(tones.empty());
  }
}

TEST_F(BlankerTest, EveryKeyRestartsTheMinuteMark) {
  settings.ScreenBlank = 1;
  clock.SetWallTime({1996, 3, 7, 10, 0, 0, 0});
  // Keys every 150 s, handled or ignored, keep the screen from blanking.
  keys.After(150.0).Extended(scan::kDown).After(150.0).Press("z").After(150.0).Extended(scan::kF1);
  keys.After(150.0).Esc();
  RunBlanker();
  EXPECT_TRUE(tones.empty());
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// Fill characters that are console controls go through the console like any
// other: the menu still runs, and the bell rings at most once per showing.
TEST_F(MenuEngineTest, ControlCodeFillCharactersStillGiveAWorkingMenu) {
  for (int code : {7, 8, 9, 10, 11, 12, 13, 28, 29, 30, 31}) {
    SCOPED_TRACE(code);
    settings.BackGroundChar = static_cast<std::uint8_t>(code);
    const int presents_before = display.presents;
    const int bells_before = display.bells;
    keys.Extended(scan::kRight).After(0.1).Press("\r");
    EXPECT_EQ(Pick(), 11);
    EXPECT_LE(display.bells - bells_before, display.presents - presents_before);
    if (code == 7) {
      EXPECT_GT(display.bells, bells_before);
    }
  }
}

}  // namespace
}  // namespace vk
