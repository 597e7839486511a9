// MEM on a profile machine (the figures the memory screen shows), and
// CHKDSK's read-only report of a drive from the host's figures.

#include <gtest/gtest.h>

#include "console/keys.hpp"
#include "platform/machine/profile_file.hpp"
#include "utility_fixture.hpp"

namespace vk::test {
namespace {

class MemTest : public UtilityFixture {
 protected:
  // The AT of at-286-xms.json: 640K, 551.5K free for programs, 1024K
  // extended of which XMS has 960K free, DOS in the high memory area,
  // SHARE, PRINT and ASSIGN resident.
  void SetUp() override {
    std::string error;
    machine_ = LoadProfileMachine(VK_PROFILE_DIR "/at-286-xms.json", error);
    ASSERT_NE(machine_, nullptr) << error;
    Layer().GetSession().machine = machine_.get();
  }
  std::unique_ptr<Machine> machine_;
};

const Lines kAtSummary = {
    "",
    "Memory Type         Total =    Used +    Free",
    "----------------  -------   -------   -------",
    "Conventional         640K       88K      552K",
    "Extended (XMS)     1,024K       64K      960K",
    "----------------  -------   -------   -------",
    "Total memory       1,664K      152K    1,512K",
    "",
    "Total under 1 MB     640K       88K      552K",
    "",
    "Largest executable program size    552K (564,736 bytes)",
    "DOS is resident in the high memory area.",
};

Lines Then(Lines first, const Lines& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

TEST_F(MemTest, TheSummaryAndItsThreeTables) {
  EXPECT_EQ(Shown("mem"), kAtSummary);
  EXPECT_EQ(Shown("Mem /C"),
            Then({"", "Modules using memory below 1 MB:", "", "  Name             Total",
                  "  --------  ----------------", "  SYSTEM         90,624  (88K)",
                  "  Free          564,736  (552K)", "",
                  "SYSTEM holds DOS and the resident programs reported: ASSIGN PRINT SHARE"},
                 kAtSummary));
  EXPECT_EQ(Shown("Mem /P"),
            Then({"", "Programs and drivers reported in memory:", "", "  Name          Kind",
                  "  ------------  -------", "  HIMEM         driver", "  ASSIGN        program",
                  "  PRINT         program", "  SHARE         program", "  COMMAND       program"},
                 kAtSummary));
  EXPECT_EQ(Shown("Mem /D"),
            Then({"", "Memory drivers:", "", "  XMS version 2.00, driver 2.06",
                  "  High memory area available, A20 line not enabled", "  No EMS driver"},
                 kAtSummary));
}

TEST_F(MemTest, AnswersWithoutAMachine) {
  Layer().GetSession().machine = nullptr;
  ExpectScreens({{"mem", {"The memory figures of this machine are not known"}},
                 {"mem /x", {"Invalid switch - /X"}}});
}

class ChkdskTest : public UtilityFixture {
 protected:
  void SetUp() override {
    host_.utilities.figures = DriveFigures{1048576000, 524288000, 4096};
    File(d() / "a.txt", std::string(10, 'a'));
    File(d() / "b.txt", std::string(5000, 'b'));
    File(d() / ".hid", "h");
    File(d() / "sub" / "c.txt", "c");
  }
};

const Lines kDriveD = {
    "1,048,576,000 bytes total disk space",
    "        4,096 bytes in 1 hidden files",
    "        4,096 bytes in 1 directories",
    "       16,384 bytes in 3 user files",
    "  524,288,000 bytes available on disk",
    "",
    "        4,096 bytes in each allocation unit",
    "      256,000 total allocation units on disk",
    "      128,000 available allocation units on disk",
};

TEST_F(ChkdskTest, AReportFromTheHostsFigures) {
  EXPECT_EQ(Shown("CHKDSK D:"), kDriveD);
  // /F joined to the drive, as the menu sends it: answered, not carried out.
  EXPECT_EQ(Shown("CHKDSK D:/F"),
            Then({"Repairs are not made on this host; its own file system checks keep the disk"},
                 kDriveD));
  EXPECT_EQ(
      Shown("CHKDSK D:a.txt /F"),
      Then(Then({"Repairs are not made on this host; its own file system checks keep the disk"},
                kDriveD),
           {"", "D:\\a.txt: how its blocks lie is not reported on this host"}));
}

// A disk of today: its figures are wider than DOS's column, and all of them
// take the widest one's width, so they still line up.
TEST_F(ChkdskTest, FiguresWiderThanDosColumnStillLineUp) {
  host_.utilities.figures = DriveFigures{2199023255552, 1099511627776, 4096};
  EXPECT_EQ(Shown("chkdsk d:"), (Lines{
                                    "2,199,023,255,552 bytes total disk space",
                                    "            4,096 bytes in 1 hidden files",
                                    "            4,096 bytes in 1 directories",
                                    "           16,384 bytes in 3 user files",
                                    "1,099,511,627,776 bytes available on disk",
                                    "",
                                    "            4,096 bytes in each allocation unit",
                                    "      536,870,912 total allocation units on disk",
                                    "      268,435,456 available allocation units on disk",
                                }));
}

TEST_F(ChkdskTest, CtrlCStopsTheCount) {
  keys().Type("\x03");
  EXPECT_EQ(Shown("chkdsk d:"), (Lines{"^C"}));
}

TEST_F(ChkdskTest, Answers) {
  ExpectScreens({
      {"chkdsk q:", {"Invalid drive specification"}},
      {"chkdsk d:nothere.txt", {"File not found - D:NOTHERE.TXT"}},
      {"chkdsk /x", {"Invalid switch - /X"}},
      {"chkdsk a: b:", {"Too many parameters"}},
  });
}

}  // namespace
}  // namespace vk::test
