#include "app/main_loop.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/application.hpp"
#include "app_fixture.hpp"
#include "console/failure.hpp"
#include "console/keys.hpp"
#include "console/sound.hpp"
#include "sysinfo/fake_machine.hpp"

namespace vk {
namespace {

using test::TempDirectory;
using test::Times;

const std::string kDefaultLine = "14,1,2,0,1,1,0,\"\xB0\"\r\n";

class MainLoopTest : public ::testing::Test, protected test::ConsoleFixture {
 protected:
  TempDirectory dir;
  test::RecordingSink sink;
  SoundService sound{clock, sink};
  test::RecordingInterpreter interpreter;
  test::RecordingRenamer renamer;
  test::FakeMachine machine;
  AppServices services{console, sound, interpreter, machine, renamer, dir.Location()};

  int RunProgram() { return RunApplication(services); }
  const Screen& screen() { return console.GetScreen(); }
  std::string Text(int row, int first, int last) {
    return test::RowText(screen(), row, first, last);
  }
};

TEST_F(MainLoopTest, FirstStartWithoutSettingsFileShowsDefaultsAndWritesThem) {
  keys.After(0.5).Esc();
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_EQ(dir.Read(), kDefaultLine);
  EXPECT_EQ(Text(15, 40, 40), "░");
  EXPECT_EQ(test::ForegroundAt(screen(), 15, 40), 14);
  EXPECT_EQ(test::BackgroundAt(screen(), 15, 40), 1);
  EXPECT_EQ(test::ForegroundAt(screen(), 2, 5), 2);  // highlight green
  EXPECT_EQ(Text(1, 3, 14), "┌►Mar 07,96◄");
  EXPECT_EQ(Text(1, 69, 79), "►10:00 Am◄┐");
  EXPECT_TRUE(sink.entries.empty()) << "no blanker tones";
  // Esc leaves the menu standing, the host's cursor below it; nothing holds it.
  EXPECT_EQ(display.left_below, 1);
  EXPECT_EQ(display.holds, 0);
}

TEST_F(MainLoopTest, ShortFileGivesTheDefaultsAndIsLeftUntilTheSaveItem) {
  dir.Write("9,4,14\r\n");
  keys.Esc();
  RunProgram();
  EXPECT_EQ(dir.Read(), "9,4,14\r\n");
  EXPECT_EQ(test::ForegroundAt(screen(), 15, 40), 14);
  keys.Type("b5").Esc();
  RunProgram();
  EXPECT_EQ(dir.Read(), kDefaultLine);
}

TEST_F(MainLoopTest, FullFileIsUsedAndLeftAlone) {
  const std::string line = "9,4,14,3,1,0,1,\"\xB1\" trailing words\r\n";
  dir.Write(line);
  keys.After(0.5).Esc();
  RunProgram();
  EXPECT_EQ(dir.Read(), line);
  EXPECT_EQ(Text(15, 40, 40), "▒");
  EXPECT_EQ(test::ForegroundAt(screen(), 15, 40), 9);
  EXPECT_EQ(test::BackgroundAt(screen(), 15, 40), 4);
  EXPECT_EQ(Text(4, 3, 15), "┌" + Times("─", 12));  // bar at row 4, no date
  EXPECT_EQ(Text(4, 69, 78), "►10:00 Am◄");
}

TEST_F(MainLoopTest, FieldOutOfRangeTakesItsDefaultWithoutRewritingTheFile) {
  const std::string line = "99,4,14,3,1,0,1,\"\xB1\"\r\n";
  dir.Write(line);
  keys.Esc();
  RunProgram();
  EXPECT_EQ(dir.Read(), line);
  EXPECT_EQ(test::ForegroundAt(screen(), 15, 40), 14);
  EXPECT_EQ(test::BackgroundAt(screen(), 15, 40), 4);
}

TEST_F(MainLoopTest, EditedColourShowsAtOnceButReachesTheFileOnlyWhenSaved) {
  keys.Type("b2").Line("4").Esc();
  RunProgram();
  EXPECT_EQ(test::ForegroundAt(screen(), 15, 40), 4);
  EXPECT_EQ(dir.Read(), kDefaultLine);

  keys.Type("b1").Line("15").Type("b6").Line("2.5").Type("b5").Esc();
  RunProgram();
  EXPECT_EQ(dir.Read(), "14,15,2,2.5,1,1,0,\"\xB0\"\r\n");
  EXPECT_EQ(test::BackgroundAt(screen(), 15, 40), 7);  // 15 shows as 7
  // Top position 2.5: every row rounds on its own, halves to even: the top edge
  // (3.5) and the titles (4.5) share row 4, the box's top edge (6.5) is on row 6.
  EXPECT_EQ(Text(4, 5, 10), " A  B ");
  EXPECT_EQ(Text(4, 3, 3), "│");
  EXPECT_EQ(Text(6, 4, 4), "┌");
}

TEST_F(MainLoopTest, SavedSettingsAreReadAtTheNextStart) {
  keys.Type("b4").Line("219").Type("b5").Esc();
  RunProgram();
  keys.After(0.5).Esc();
  RunProgram();
  EXPECT_EQ(Text(15, 40, 40), "█");
}

TEST_F(MainLoopTest, TimeSwitchTurnsTheClockOffOnTheNextMenu) {
  keys.Type("b7").Press("k").After(0.5).Esc();
  RunProgram();
  EXPECT_EQ(Text(1, 69, 79), Times("─", 10) + "┐");
}

struct DispatchCase {
  const char* name;
  std::string keys;                // after them Esc ends the program at the menu
  std::vector<std::string> lines;  // handed to the interpreter
};

void PrintTo(const DispatchCase& c, std::ostream* out) {
  *out << c.name;
}

class DispatchTest : public MainLoopTest, public ::testing::WithParamInterface<DispatchCase> {};

// From the menu to the action and back: each pick takes exactly the keys its
// action reads, and the menu reads the next pick.
TEST_P(DispatchTest, PicksRunTheirActionsAndTheMenuComesBack) {
  keys.Type(GetParam().keys).Esc();
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_EQ(interpreter.lines, GetParam().lines);
  EXPECT_TRUE(keys.Empty());
}

// Help pages take one key each (here "k").
INSTANTIATE_TEST_SUITE_P(
    Codes, DispatchTest,
    ::testing::Values(DispatchCase{"ReservedSlotDoesNothing", "7", {}},
                      DispatchCase{"AboutShowsTwoPages", "1kk", {}},
                      DispatchCase{"HelpPages", "2k3k4k5k6k", {}},
                      DispatchCase{"DebugPageIsShownHere", "j8k", {}},
                      DispatchCase{"CommandActions",
                                   "c2c9kd9A:\re1DOCS\ri9\rj7kj9X\rkk1\rx1",
                                   {"", "tree | more", "A:", "MD DOCS", "Path ", "Verify",
                                    "Undelete X /Dos", "Exe2bin ", ""}},
                      DispatchCase{"ToolScreens",
                                   "d1\x1b"
                                   "d8x\x1b",
                                   {}},
                      DispatchCase{"InformationScreensAndReservedSlot", "t1xt8xt9", {}},
                      DispatchCase{"RequestedOptions", "s2u1v9w1", {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(MainLoopTest, ArrowOnFirstAboutPageDoesNotCloseTheSecond) {
  // Were the arrow's scan code left over, it would close page 2 and "5" would
  // open the warning page, which waits on an empty script.
  keys.Press("1").Extended(scan::kDown).Press("5").Esc();
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_TRUE(keys.Empty());
}

TEST_F(MainLoopTest, ExitItemsShowTheClosingScreen) {
  int runs = 0;
  for (const char* pick : {"c1", "x2"}) {
    SCOPED_TRACE(pick);
    keys.Type(pick);
    EXPECT_EQ(RunProgram(), 0);
    ++runs;
    EXPECT_TRUE(keys.Empty());
    EXPECT_EQ(Text(1, 6, 75), std::string(70, '*'));
    // Shown, not just drawn, and held: a window keeps it up until dismissed.
    EXPECT_EQ(display.holds, runs);
    EXPECT_EQ(display.left_below, 0);
    EXPECT_EQ(test::RowText(display.held, 1, 6, 75), std::string(70, '*'));
    EXPECT_EQ(test::RowText(display.held, 23, 5, 76), test::RowText(screen(), 23, 5, 76));
    EXPECT_EQ(display.held.cursor_row, 24);
    EXPECT_EQ(Text(7, 6, 75), std::string(70, '*'));
    EXPECT_EQ(Text(1, 5, 5), " ");
    EXPECT_EQ(test::BackgroundAt(screen(), 1, 5), 1);  // cleared in the menu's colours
    for (int row = 1; row <= 7; ++row) {
      EXPECT_EQ(test::ForegroundAt(screen(), row, 6), 7) << row;
      EXPECT_EQ(test::BackgroundAt(screen(), row, 75), 4) << row;
      EXPECT_EQ(test::BackgroundAt(screen(), row, 76), 1) << row;
    }
    for (int row = 8; row <= 23; ++row) {
      EXPECT_EQ(test::ForegroundAt(screen(), row, 5), 1) << row;
      EXPECT_EQ(test::BackgroundAt(screen(), row, 76), 3) << row;
      EXPECT_EQ(test::BackgroundAt(screen(), row, 77), 1) << row;
      EXPECT_EQ(test::BackgroundAt(screen(), row, 4), 1) << row;
    }
    EXPECT_EQ(Text(24, 1, 80), std::string(80, ' '));
    EXPECT_EQ(console.CursorRow(), 24);
    EXPECT_EQ(console.CursorColumn(), 1);
    EXPECT_EQ(console.Foreground(), 7);
    EXPECT_EQ(console.Background(), 1);
  }
}

TEST_F(MainLoopTest, FailingActionIsNamedOnRow25AndTheMenuReturns) {
  // Renaming a directory that is not there; the arrow ends the failure line.
  keys.Type("e3").Line("/nonexistent-vk/OLD").Line("/nonexistent-vk/NEW");
  keys.Extended(scan::kDown).Type("e1").Line("DOCS").Esc();
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_EQ(interpreter.lines, (std::vector<std::string>{"MD DOCS"}));
  EXPECT_TRUE(keys.Empty());
}

// A fault that is not a failure of the action (a lost terminal, an exhausted
// allocator, a broken invariant) is not shown as one: it leaves the program.
TEST_F(MainLoopTest, AnyOtherExceptionLeavesTheMainLoop) {
  class LostInterpreter : public CommandInterpreter {
   public:
    void Run(const std::string&, Console&) override { throw std::runtime_error("pipe lost"); }
  } lost;
  AppServices lost_services{console, sound, lost, machine, renamer, dir.Location()};
  keys.Type("c2").Esc();
  EXPECT_THROW(RunApplication(lost_services), std::runtime_error);
  EXPECT_EQ(keys.Remaining(), 1u) << "the menu did not come back";
  EXPECT_EQ(Text(25, 1, 10), std::string(10, ' ')) << "no failure line";
}

TEST_F(MainLoopTest, SaveThatFailsIsReportedAndTheProgramGoesOn) {
  std::filesystem::remove(dir.SettingsFile());
  std::filesystem::create_directory(dir.SettingsFile());     // Menu.dat cannot be written
  keys.Type("b5").After(4.0).Type("e1").Line("DOCS").Esc();  // the failure line gives way after 3 s
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_EQ(interpreter.lines, (std::vector<std::string>{"MD DOCS"}));
}

class FailureLineTest : public ::testing::Test, protected test::ConsoleFixture {};

TEST_F(FailureLineTest, ShowsUntilAKeyWhichIsConsumedWhole) {
  keys.After(1.0).Extended(scan::kUp);
  ShowFailure(console, "Rename refused: OLD.TXT");
  EXPECT_EQ(test::RowText(console.GetScreen(), 25),
            " Rename refused: OLD.TXT" + std::string(56, ' '));
  EXPECT_TRUE(keys.Empty());
  EXPECT_EQ(console.PollKey(), "");
  EXPECT_EQ(clock.Monotonic(), std::chrono::seconds(1));
}

TEST_F(FailureLineTest, OrForThreeSecondsLeavingALaterKeyWaiting) {
  keys.After(5.0).Press("q");
  ShowFailure(console, "Settings not saved");
  EXPECT_EQ(clock.Monotonic(), std::chrono::seconds(3));
  EXPECT_EQ(test::RowText(console.GetScreen(), 25, 1, 19), " Settings not saved");
  EXPECT_EQ(console.WaitKey(), 'q');
}

}  // namespace
}  // namespace vk
