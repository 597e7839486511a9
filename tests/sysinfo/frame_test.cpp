#include <gtest/gtest.h>

#include "screen_harness.hpp"
#include "sysinfo/info_screen.hpp"
#include "sysinfo/screens.hpp"
#include "sysinfo/tables.hpp"

namespace vk::test {
namespace {

TEST(InfoFrameTest, AnExtendedKeyEndsAScreenWhole) {
  ProfileMachine machine(Profile("xt-8088-ems.json"));
  ScreenHarness h;
  h.script.Extended(72).Type("x");
  HardwareScreen(h.console, machine);
  EXPECT_EQ(h.script.Remaining(), 1u);
  MemoryScreen(h.console, machine);  // takes the next key, not a left-over scan code
  EXPECT_TRUE(h.script.Empty());
  EXPECT_EQ(h.console.PollKey(), "");
}

TEST(FormatTest, SharedValueFormats) {
  EXPECT_EQ(FormatKB(640), "640K");
  EXPECT_EQ(FormatKB(-3), "-3K");
  EXPECT_EQ(FormatVersion(6, 2), "6.02");
  EXPECT_EQ(FormatVersion(3, 30), "3.30");
  EXPECT_EQ(FormatVersion(1, 123), "1.23");
  EXPECT_EQ(HexByte(0), "00");
  EXPECT_EQ(HexByte(12), "0C");
  EXPECT_EQ(HexByte(252), "FC");
  EXPECT_EQ(RoundHalfEven(563712, 1024), 550);  // 550.5
  EXPECT_EQ(RoundHalfEven(564736, 1024), 552);  // 551.5
  EXPECT_EQ(RoundHalfEven(2147123200, 1024000), 2097);
}

TEST(ModelTableTest, FirstMatchingRowNamesTheMachine) {
  struct Case {
    int model, submodel;
    const char* name;
  };
  const Case cases[] = {
      {0xFC, 0x20, "Compaq"},
      {0xFC, 0x31, "Epson"},
      {0xFC, 0x01, "IBM AT or compatible"},
      {0xFC, 0x05, "PS/2"},
      {0xF8, 0x5E, "IBM ThinkPad"},
      {0xF8, 0x00, "PS/2"},
      {0xFF, 0x46, "Olivetti"},
      {0xFF, 0x00, "IBM PC or compatible"},
      {0xFD, 0x99, "IBM PCjr"},
      {0xFB, 0x4C, "Olivetti"},
      {0x2D, 0x00, "Compaq Deskpro"},
      {0x00, 0x00, "Unknown model!"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MachineName(c.model, c.submodel), c.name) << std::hex << c.model << " " << c.submodel;
  }
}

TEST(NameTableTest, CoprocessorAndMemoryManagerNames) {
  EXPECT_EQ(CoprocessorName(3, 5), "80387");
  EXPECT_EQ(CoprocessorName(3, 6), "Internal");
  EXPECT_EQ(CoprocessorName(0, 6), "Not Installed");
  EXPECT_EQ(MemoryManagerName(0), "Unknown or 386 Memory Manager not installed!");
  EXPECT_EQ(MemoryManagerName(9), "Unknown or 386 Memory Manager not installed!");
  EXPECT_EQ(ProcessorName(7), "");
}

}  // namespace
}  // namespace vk::test
