// MODE's port settings and the rerouting kept for the run, and SETVER's
// table changed for the run.

#include <gtest/gtest.h>

#include "utility_fixture.hpp"

namespace vk::test {
namespace {

using ModeTest = UtilityFixture;
using SetverTest = UtilityFixture;

TEST_F(ModeTest, ReroutingHoldsForTheRunUntilReversed) {
  EXPECT_EQ(Shown("mode lpt1: = com2:"), (Lines{"LPT1: rerouted to COM2:"}));
  const Lines status = {"Status for device LPT1:",
                        "-----------------------",
                        "LPT1: rerouted to COM2:",
                        "Retry=NONE",
                        "",
                        "Status for device LPT2:",
                        "-----------------------",
                        "LPT2: not rerouted",
                        "Retry=NONE",
                        "",
                        "Status for device LPT3:",
                        "-----------------------",
                        "LPT3: not rerouted",
                        "Retry=NONE",
                        "",
                        "Status for device CON:",
                        "----------------------",
                        "Columns=80",
                        "Lines=25"};
  EXPECT_EQ(Shown("mode"), status);
  EXPECT_EQ(Shown("mode lpt1"), (Lines{"LPT1: not rerouted"}));
  EXPECT_EQ(Shown("mode lpt3:=com4"), (Lines{"LPT3: rerouted to COM4:"}));
  Lines now = status;
  now[2] = "LPT1: not rerouted";
  now[12] = "LPT3: rerouted to COM4:";
  EXPECT_EQ(Shown("mode | more"), now);
  // A serial port once set is shown too; the status then takes two pages.
  Run("mode com1:96,n,8,1");
  keys().After(1).Type(" ");
  GetConsole().ClearScreen();
  Run("mode /status | more");
  ASSERT_EQ(SeenAtKeys().size(), 1u);
  const Lines first = RowsOf(SeenAtKeys()[0]);
  EXPECT_EQ(Lines(first.begin() + 15, first.begin() + 20),
            (Lines{"Status for device COM1:", "-----------------------", "COM1: 9600,n,8,1,-",
                   "Retry=NONE", ""}));
  EXPECT_EQ(first[23], "-- More --");
}

TEST_F(ModeTest, PrinterAndSerialSettings) {
  ExpectScreens({
      {"mode lpt1:132,8",
       {"LPT1: not rerouted", "LPT1: set for 132", "Printer lines per inch set",
        "No retry on parallel printer time-out"}},
      {"Mode LPT2:,,",
       {"LPT2: not rerouted", "LPT2: set for 80", "No retry on parallel printer time-out"}},
      {"mode lpt1 retry=p",
       {"LPT1: not rerouted", "LPT1: set for 132", "Infinite retry on parallel printer time-out"}},
      {"mode com1:96,n,8,1,p", {"COM1: 9600,n,8,1,p"}},
      {"mode com1:12", {"COM1: 1200,n,8,1,p"}},
      {"mode com2 baud=19 parity=o data=7 stop=2", {"COM2: 19200,o,7,2,-"}},
      {"mode com3",
       {"Status for device COM3:", "-----------------------", "COM3: not set", "Retry=NONE"}},
      {"mode com1",
       {"Status for device COM1:", "-----------------------", "COM1: 1200,n,8,1,p", "Retry=P"}},
      {"mode con", {"Status for device CON:", "----------------------", "Columns=80", "Lines=25"}},
      {"mode co80", {}},
  });
}

TEST_F(ModeTest, Answers) {
  ExpectScreens({
      {"mode com4:,n", {"Baud rate required"}},
      {"mode com1:97", {"Invalid parameter - 97"}},
      {"mode com1:96,x", {"Invalid parameter - X"}},
      {"mode com1:96,n,9", {"Invalid parameter - 9"}},
      {"mode lpt1:100", {"Invalid parameter - 100"}},
      {"mode lpt1:80,7", {"Invalid parameter - 7"}},
      {"mode lpt1:80,6,x", {"Invalid parameter - X"}},
      {"mode lpt4", {"Invalid parameter - LPT4"}},
      {"mode lpt1: = lpt2:", {"Invalid parameter - LPT2:"}},
      {"mode lpt1 speed=9", {"Invalid parameter - SPEED=9"}},
      {"mode co40", {"The display stays 80 columns by 25 lines on this host"}},
      {"mode con cols=40", {"The display stays 80 columns by 25 lines on this host"}},
  });
  // Nothing was set by the refused lines.
  EXPECT_EQ(Shown("mode com4"), (Lines{"Status for device COM4:", "-----------------------",
                                       "COM4: not set", "Retry=NONE"}));
}

TEST_F(ModeTest, HelpIsAPageAndChangesNothing) {
  const Lines help = Shown("mode /?  | More");
  ASSERT_GT(help.size(), 10u);
  EXPECT_EQ(help.back().find("Invalid"), std::string::npos);
  EXPECT_EQ(Shown("mode lpt1"), (Lines{"LPT1: not rerouted"}));
}

TEST_F(SetverTest, ChangesAndDeletionsHoldForTheRun) {
  Lines shipped = Shown("Setver C:");
  ASSERT_GE(shipped.size(), 20u);
  EXPECT_EQ(shipped.back(), "REDIR40.EXE   4.00");
  ExpectScreens({
      {"Setver c:\\dos MSD.EXE 5.00",
       {"Version table successfully updated", "The change holds until the program ends"}},
      {"Setver c:\\dos winword.exe 6.2",
       {"Version table successfully updated", "The change holds until the program ends"}},
  });
  Lines changed = Shown("Setver C:");
  EXPECT_EQ(changed.back(), "MSD.EXE       5.00");
  EXPECT_NE(std::find(changed.begin(), changed.end(), "WINWORD.EXE   6.20"), changed.end());
  EXPECT_EQ(std::find(changed.begin(), changed.end(), "WINWORD.EXE   4.10"), changed.end());
  EXPECT_EQ(
      Shown("Setver C:\\dos MSD.EXE /Delete"),
      (Lines{"Version table successfully updated", "The change holds until the program ends"}));
  EXPECT_EQ(Shown("setver").back(), "REDIR40.EXE   4.00");
  EXPECT_EQ(Shown("Setver C:\\dos KERNEL.EXE /Delete /quiet"), Lines{});
  const Lines rows = Shown("Setver c:\\dos  ");  // the menu's line with empty answers
  EXPECT_EQ(std::find(rows.begin(), rows.end(), "KERNEL.EXE    5.00"), rows.end());
}

TEST_F(SetverTest, Answers) {
  ExpectScreens({
      {"Setver c:\\dos MSD.EXE 1.00", {"Invalid version number, format must be 2.11 - 9.99"}},
      {"Setver c:\\dos MSD.EXE 2.10", {"Invalid version number, format must be 2.11 - 9.99"}},
      {"Setver c:\\dos MSD.EXE 5.x", {"Invalid version number, format must be 2.11 - 9.99"}},
      {"Setver c:\\dos MSD.EXE", {"Invalid version number, format must be 2.11 - 9.99"}},
      {"Setver c:\\dos NONE.EXE /Delete", {"Entry not found in version table"}},
      {"Setver q:\\dos MSD.EXE 5.00", {"Invalid drive specification"}},
      {"Setver c:\\dos a*.exe 5.00", {"Invalid filename"}},
      {"Setver c:\\dos MSD.EXE 5.00 6.00", {"Too many parameters"}},
      {"Setver /z", {"Invalid switch - /Z"}},
  });
}

}  // namespace
}  // namespace vk::test
