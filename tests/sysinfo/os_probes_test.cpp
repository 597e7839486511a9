#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "fake_machine.hpp"
#include "machine/profile_machine.hpp"
#include "sysinfo/probes/system_probes.hpp"

namespace vk::test {
namespace {

TEST(DosProbesTest, MajorZeroIsHandedBackAsOne) {
  FakeMachine m;
  m.WithDos(0, 0);
  int major = 0, minor = 0;
  SystemProbes(m).DosVersion(major, minor);
  EXPECT_EQ(major, 1);
  EXPECT_EQ(minor, 0);
}

TEST(DosProbesTest, DrDosCodeByFamily) {
  struct Case {
    bool carry;
    std::uint16_t ax;
    int expected;
  };
  for (const Case& c : {Case{false, 0x1072, 0x72}, Case{false, 0x1400, 1},
                        Case{false, 0x1067, 0x67}, Case{false, 0x2000, 0}, Case{true, 0x1072, 0}}) {
    FakeMachine m;
    m.On(0x21, 0x4452, [c](Regs& r, CallBuffers) {
      r.ax = c.ax;
      r.carry = c.carry;
    });
    EXPECT_EQ(SystemProbes(m).DrDosCode(), c.expected) << std::hex << c.ax;
  }
}

TEST(DosProbesTest, HighMemoryByTrueVersionOrListOfLists) {
  FakeMachine five;
  five.WithDos(5, 0);
  five.On(0x21, 0x3306, [](Regs& r, CallBuffers) { r.dx = 0x1000; });
  EXPECT_EQ(SystemProbes(five).DosInHighMemory(), 1);

  FakeMachine drdos;
  drdos.WithDos(3, 31);
  drdos.On(0x21, 0x4452, [](Regs& r, CallBuffers) { r.ax = 0x1067; });
  drdos.On(0x21, 0x5200, [](Regs& r, CallBuffers) {
    r.es = 0x0116;
    r.bx = 0x0026;
  });
  drdos.SetByte(0x0116, 0x0026 + 0x14, 0xFF);
  drdos.SetByte(0x0116, 0x0026 + 0x15, 0xFF);
  EXPECT_EQ(SystemProbes(drdos).DosInHighMemory(), 1);

  FakeMachine old;  // below 5 and not DR-DOS (carry): low, without INT 21h AH=52h
  old.WithDos(3, 30);
  old.On(0x21, 0x4452, [](Regs& r, CallBuffers) { r.carry = true; });
  EXPECT_EQ(SystemProbes(old).DosInHighMemory(), 0);
}

TEST(DosProbesTest, FourDosAnswersWithItsSignature) {
  FakeMachine m;
  m.WithMultiplex();
  m.On(0x2F, 0xD44D, [](Regs& r, CallBuffers) {
    r.ax = 0x44DD;
    r.bx = 0x3405;  // BL major, BH minor
  });
  int major = 0, minor = 0;
  ASSERT_EQ(SystemProbes(m).FourDosVersion(major, minor), 1);
  EXPECT_EQ(major, 5);
  EXPECT_EQ(minor, 52);
}

// One row per installation check: the DOS version it runs under and how its
// program answers.
struct InstallCase {
  InstallRow row;
  int major, minor;
  std::uint8_t vector;
  std::uint16_t ax;
  FakeMachine::Handler answer;
};

void AlFf(Regs& r, CallBuffers) {
  r.SetAL(0xFF);
}

TEST(InstallCheckTest, EachRowAnswersYesOnlyWhenItsProgramAnswers) {
  const InstallCase cases[] = {
      {InstallRow::kAnsiSys, 4, 0, 0x2F, 0x1A00, AlFf},
      {InstallRow::kAppend, 3, 30, 0x2F, 0xB700, AlFf},
      {InstallRow::kAssign, 3, 0, 0x2F, 0x0600, AlFf},
      {InstallRow::kDisplaySys, 3, 30, 0x2F, 0xAD00, AlFf},
      {InstallRow::kDoskey, 5, 0, 0x2F, 0x4800, [](Regs& r, CallBuffers) { r.SetAL(0x01); }},
      {InstallRow::kDriverSys, 3, 30, 0x2F, 0x0800, AlFf},
      {InstallRow::kEgaSys, 5, 0, 0x2F, 0xBC00,
       [](Regs& r, CallBuffers) {
         r.SetAL(0xFF);
         r.bx = 0x5456;
       }},
      {InstallRow::kGraftabl, 3, 30, 0x2F, 0xB000, AlFf},
      {InstallRow::kGraphics, 4, 0, 0x2F, 0xAC00, [](Regs& r, CallBuffers) { r.ax = 0xFFFF; }},
      {InstallRow::kKeyb, 3, 30, 0x2F, 0xAD80, AlFf},
      {InstallRow::kNlsfunc, 3, 30, 0x2F, 0x1400, AlFf},
      {InstallRow::kPrint, 3, 0, 0x2F, 0x0100, AlFf},
      {InstallRow::kShare, 3, 0, 0x2F, 0x1000, AlFf},
      {InstallRow::kXms2Ems, 4, 0, 0x2F, 0x1B00, AlFf},
      {InstallRow::kCpTask, 5, 0, 0x16, 0xFF80, [](Regs& r, CallBuffers) { r.cx = 0x5555; }},
      {InstallRow::kTaskmax, 5, 0, 0x2F, 0x2700, [](Regs& r, CallBuffers) { r.SetAL(0x02); }},
      {InstallRow::kPcCache, 5, 0, 0x16, 0xFFA5, [](Regs& r, CallBuffers) { r.cx = 0x0011; }},
      {InstallRow::kPcKwik, 5, 0, 0x21, 0x2B00, [](Regs& r, CallBuffers) { r.SetAL(0); }},
      {InstallRow::kHyperDisk, 5, 0, 0x2F, 0xDF00,
       [](Regs& r, CallBuffers) {
         r.SetAL(0xFF);
         r.cx = 0x5948;
       }},
      {InstallRow::kDoubleSpace, 6, 0, 0x2F, 0x4A11,
       [](Regs& r, CallBuffers) {
         r.ax = 0;
         r.bx = 0x444D;
       }},
      {InstallRow::kSpacemanager, 6, 0, 0x2F, 0xC300,
       [](Regs& r, CallBuffers) {
         r.SetAL(0xFF);
         r.bx = 0x6F73;
         r.cx = 0x6F68;
       }},
      {InstallRow::kIpx, 3, 30, 0x2F, 0x7A00, AlFf},
      {InstallRow::kNetBios, 3, 30, 0x21, 0x355C, [](Regs& r, CallBuffers) { r.es = 0xDC00; }},
  };
  for (const InstallCase& c : cases) {
    FakeMachine with;
    with.WithMultiplex().WithDos(c.major, c.minor);
    with.On(c.vector, c.ax, c.answer);
    EXPECT_EQ(SystemProbes(with).InstallCheck(c.row), 1) << "row " << static_cast<int>(c.row);
    FakeMachine without;
    without.WithMultiplex().WithDos(c.major, c.minor);
    without.On(0x16, 0xFFA5, [](Regs&, CallBuffers) {});  // CX stays 1111h
    without.On(0x21, 0x2B00, [](Regs& r, CallBuffers) { r.SetAL(0xFF); });
    EXPECT_EQ(SystemProbes(without).InstallCheck(c.row), 0) << "row " << static_cast<int>(c.row);
  }
}

TEST(InstallCheckTest, VersionGates) {
  struct Case {
    InstallRow row;
    int major, minor;
    int expected;
  };
  const Case cases[] = {
      {InstallRow::kDisplaySys, 3, 10, 1}, {InstallRow::kDisplaySys, 3, 0, 0},
      {InstallRow::kDisplaySys, 3, 3, 1},  {InstallRow::kAnsiSys, 3, 30, 0},
      {InstallRow::kShellb, 4, 1, 1},      {InstallRow::kShellb, 5, 0, 0},
      {InstallRow::kDoubleSpace, 5, 0, 0},
  };
  for (const Case& c : cases) {
    FakeMachine m;
    m.WithMultiplex().WithDos(c.major, c.minor);
    for (std::uint16_t ax : {0xAD00, 0x1A00, 0x1900, 0x4A11}) {
      m.On(0x2F, ax, [](Regs& r, CallBuffers) {
        r.ax = 0x00FF;
        r.bx = 0x444D;
      });
    }
    EXPECT_EQ(SystemProbes(m).InstallCheck(c.row), c.expected)
        << static_cast<int>(c.row) << " under " << c.major << "." << c.minor;
  }
}

TEST(InstallCheckTest, ShellbCountsOnlyAnAnswer) {
  struct Case {
    std::optional<std::uint16_t> answer;  // AX the handler leaves; none: nothing answers
    int expected;
  };
  const Case cases[] = {{std::nullopt, 0}, {0x00FF, 1}, {0x0001, 1}, {0x0000, 0}};
  for (const Case& c : cases) {
    FakeMachine m;
    m.WithMultiplex().WithDos(4, 1);
    if (c.answer) m.On(0x2F, 0x1900, [&c](Regs& r, CallBuffers) { r.ax = *c.answer; });
    EXPECT_EQ(SystemProbes(m).InstallCheck(InstallRow::kShellb), c.expected)
        << (c.answer ? *c.answer : -1);
  }
}

TEST(InstallCheckTest, MultiplexRowsNeedTheVectorButShareDoesNot) {
  FakeMachine m;
  m.WithDos(5, 0);
  m.On(0x2F, 0x1000, AlFf);
  m.On(0x2F, 0x0100, AlFf);
  SystemProbes probes(m);
  EXPECT_EQ(probes.InstallCheck(InstallRow::kPrint), 0);
  EXPECT_EQ(probes.InstallCheck(InstallRow::kShare), 1);
}

TEST(InstallCheckTest, GraphicsAndNcacheTryTwice) {
  FakeMachine graphics;
  graphics.WithMultiplex().WithDos(5, 0);
  graphics.On(0x2F, 0x1500, [](Regs& r, CallBuffers) { r.ax = 0xFFFF; });
  EXPECT_EQ(SystemProbes(graphics).InstallCheck(InstallRow::kGraphics), 1);

  FakeMachine ncache;
  ncache.WithMultiplex();
  ncache.On(0x2F, 0xFE00, [](Regs& r, CallBuffers) {
    if (r.si == 0x4353 && r.di == 0x4E55) r.SetAH(1);
  });
  EXPECT_EQ(SystemProbes(ncache).InstallCheck(InstallRow::kNcache), 1);
}

TEST(InstallCheckTest, SmartDriveOpensAndClosesItsDevice) {
  FakeMachine m;
  std::string opened;
  m.On(0x21, 0x3D00, [&](Regs& r, CallBuffers b) {
    opened.assign(b.ds.begin(), b.ds.end());
    r.ax = 7;
  });
  std::uint16_t closed = 0;
  m.On(0x21, 0x3E00, [&](Regs& r, CallBuffers) { closed = r.bx; });
  EXPECT_EQ(SystemProbes(m).InstallCheck(InstallRow::kSmartDrive), 1);
  EXPECT_EQ(opened, std::string("SMARTAAR", 9));
  EXPECT_EQ(closed, 7);

  FakeMachine newer;  // the open fails; the multiplex answer counts
  newer.WithMultiplex();
  newer.On(0x21, 0x3D00, [](Regs& r, CallBuffers) { r.carry = true; });
  newer.On(0x2F, 0x4A10, [](Regs& r, CallBuffers) {
    if (r.cx == 0xEBAB) r.ax = 0xBABE;
  });
  EXPECT_EQ(SystemProbes(newer).InstallCheck(InstallRow::kSmartDrive), 1);
}

TEST(InstallCheckTest, TaskSwitcherAnswersWithAnAddress) {
  FakeMachine m;
  m.WithMultiplex();
  m.On(0x2F, 0x4680, [](Regs& r, CallBuffers) { r.ax = 0; });
  m.On(0x2F, 0x4B02, [](Regs& r, CallBuffers) { r.es = 0x2000; });
  EXPECT_EQ(SystemProbes(m).InstallCheck(InstallRow::kDosShell), 1);
  int major = 0, minor = 0, mode = 0;
  EXPECT_EQ(SystemProbes(m).WindowsInfo(major, minor, mode), 0);
}

struct WindowsCase {
  const char* name;
  std::uint16_t ax_160a, bx_160a, cx_160a;
  bool answers_4680;
  std::uint16_t ax_1600;
  int present, major, minor, mode;
};

TEST(WindowsInfoTest, TriesEachQuestionInTurn) {
  const WindowsCase cases[] = {
      {"3.1 enhanced", 0x0000, 0x030A, 3, false, 0x1600, 1, 3, 10, 1},
      {"3.1 standard", 0x0000, 0x030A, 2, false, 0x1600, 1, 3, 10, 0},
      {"3.0 standard", 0x160A, 0, 0, true, 0x1600, 1, 3, 0, 0},
      {"3.0 enhanced", 0x160A, 0, 0, false, 0x0003, 1, 3, 0, 1},
      {"Windows/386 2.x", 0x160A, 0, 0, false, 0x1601, 1, 2, 0, 1},
      {"FFh", 0x160A, 0, 0, false, 0x16FF, 1, 2, 0, 1},
      {"none", 0x160A, 0, 0, false, 0x1600, 0, 0, 0, 0},
      {"80h", 0x160A, 0, 0, false, 0x1680, 0, 0, 0, 0},
  };
  for (const WindowsCase& c : cases) {
    FakeMachine m;
    m.WithMultiplex();
    m.On(0x2F, 0x160A, [c](Regs& r, CallBuffers) {
      r.ax = c.ax_160a;
      r.bx = c.bx_160a;
      r.cx = c.cx_160a;
    });
    if (c.answers_4680) m.On(0x2F, 0x4680, [](Regs& r, CallBuffers) { r.ax = 0; });
    m.On(0x2F, 0x1600, [c](Regs& r, CallBuffers) { r.ax = c.ax_1600; });
    int major = 9, minor = 9, mode = 9;
    EXPECT_EQ(SystemProbes(m).WindowsInfo(major, minor, mode), c.present) << c.name;
    EXPECT_EQ(major, c.major) << c.name;
    EXPECT_EQ(minor, c.minor) << c.name;
    EXPECT_EQ(mode, c.mode) << c.name;
  }
}

TEST(DesqviewVersionTest, SwapsTheBytesOfVersion2) {
  struct Case {
    std::uint16_t al, bx;
    int present, major, minor;
  };
  for (const Case& c :
       {Case{0x00, 0x0002, 1, 2, 0}, Case{0x00, 0x020A, 1, 2, 10}, Case{0xFF, 0x0002, 0, -1, -1}}) {
    FakeMachine m;
    m.On(0x21, 0x2B01, [c](Regs& r, CallBuffers) {
      if (r.cx == 0x4445 && r.dx == 0x5351) {
        r.SetAL(static_cast<std::uint8_t>(c.al));
        r.bx = c.bx;
      }
    });
    int major = -1, minor = -1;
    EXPECT_EQ(SystemProbes(m).DesqviewVersion(major, minor), c.present);
    EXPECT_EQ(major, c.major);
    EXPECT_EQ(minor, c.minor);
  }
}

TEST(StackerTest, FindsTheDriverAndAsksItPerDrive) {
  FakeMachine m;
  m.WithDos(6, 0);
  m.disk_read = [](Regs& r, std::span<std::uint8_t> b) {
    if (r.ax != 0xCDCD) return;
    const std::uint8_t reply[] = {0xCD, 0xCD, 0x01, 0x00, 0x00, 0x01, 0x00, 0xD4};
    std::memcpy(b.data(), reply, sizeof reply);
  };
  m.SetByte(0xD400, 0x0100, 0x5A);
  m.SetByte(0xD400, 0x0101, 0xA5);
  m.On(0x21, 0x4408, [&m](Regs& r, CallBuffers) {
    if (r.BL() == 4) m.Poke(0xD400, 0x013E, 3);  // D: is a Stacker drive
  });
  SystemProbes probes(m);
  EXPECT_EQ(probes.IsStackerDrive("D:"), 1);
  EXPECT_EQ(probes.IsStackerDrive("C:"), 0);
  EXPECT_EQ(probes.StackerPresent(), 1);
}

TEST(StackerTest, Version331AsksWithIoctl0E) {
  FakeMachine m;
  m.WithDos(3, 31);
  m.disk_read = [](Regs&, std::span<std::uint8_t> b) {
    const std::uint8_t reply[] = {0xCD, 0xCD, 0x01, 0x00, 0x00, 0x01, 0x00, 0xD4};
    std::memcpy(b.data(), reply, sizeof reply);
  };
  m.SetByte(0xD400, 0x0100, 0x5A);
  m.SetByte(0xD400, 0x0101, 0xA5);
  m.On(0x21, 0x440E, [&m](Regs&, CallBuffers) { m.Poke(0xD400, 0x013E, 2); });
  EXPECT_EQ(SystemProbes(m).IsStackerDrive("c"), 1);
}

TEST(StackerTest, WithoutTheSignatureThereIsNoStacker) {
  FakeMachine m;
  m.disk_read = [](Regs&, std::span<std::uint8_t> b) {
    const std::uint8_t reply[] = {0xCD, 0xCD, 0x01, 0x00, 0x00, 0x01, 0x00, 0xD4};
    std::memcpy(b.data(), reply, sizeof reply);
  };
  EXPECT_EQ(SystemProbes(m).StackerPresent(), 0);  // no A55Ah at D400:0100
}

TEST(MscdexTest, AnswersByChangingTheStackWord) {
  FakeMachine m;
  m.WithMultiplex();
  m.On(0x2F, 0x1100, [](Regs& r, CallBuffers) {
    r.SetAL(0xFF);
    if (r.stack_word == 0xDADA) r.stack_word = 0xADAD;
  });
  m.On(0x2F, 0x150C, [](Regs& r, CallBuffers) { r.bx = 0x0217; });
  int major = 0, minor = 0;
  ASSERT_EQ(SystemProbes(m).MscdexVersion(major, minor), 1);
  EXPECT_EQ(major, 2);
  EXPECT_EQ(minor, 23);

  FakeMachine al_only;
  al_only.WithMultiplex();
  al_only.On(0x2F, 0x1100, AlFf);
  EXPECT_EQ(SystemProbes(al_only).MscdexVersion(major, minor), 0);
}

// The checks against the machine model: each program a profile names as
// resident is found by its row, with the signature its check asks with, and
// nothing is found on a PC without it.
TEST(InstallCheckTest, EachResidentProgramOfAProfileIsFound) {
  const struct {
    InstallRow row;
    const char* with;  // the profile's fields that make the program answer
  } cases[] = {
      {InstallRow::kAnsiSys, R"("resident": ["ANSI.SYS"])"},
      {InstallRow::kAppend, R"("resident": ["APPEND"])"},
      {InstallRow::kAssign, R"("resident": ["ASSIGN"])"},
      {InstallRow::kDisplaySys, R"("resident": ["DISPLAY.SYS"])"},
      {InstallRow::kDoskey, R"("resident": ["DOSKEY"])"},
      {InstallRow::kDriverSys, R"("resident": ["DRIVER.SYS"])"},
      {InstallRow::kEgaSys, R"("resident": ["EGA.SYS"])"},
      {InstallRow::kGraftabl, R"("resident": ["GRAFTABL"])"},
      {InstallRow::kGraphics, R"("resident": ["GRAPHICS"])"},
      {InstallRow::kKeyb, R"("resident": ["KEYB"])"},
      {InstallRow::kNlsfunc, R"("resident": ["NLSFUNC"])"},
      {InstallRow::kPrint, R"("resident": ["PRINT"])"},
      {InstallRow::kShare, R"("resident": ["SHARE"])"},
      {InstallRow::kShellb, R"("resident": ["SHELLB"], "dos": {"version": "4.01"})"},
      {InstallRow::kXms2Ems, R"("resident": ["XMS2EMS"])"},
      {InstallRow::kDosShell, R"("resident": ["DOSSHELL"])"},
      {InstallRow::kCpTask, R"("resident": ["CPTASK"])"},
      {InstallRow::kTaskmax, R"("resident": ["TASKMAX"])"},
      {InstallRow::kSmartDrive, R"("resident": ["SMARTDRV"])"},
      {InstallRow::kPcCache, R"("resident": ["PC-CACHE"])"},
      {InstallRow::kPcKwik, R"("resident": ["PC-KWIK"])"},
      {InstallRow::kNcache, R"("resident": ["NCACHE"])"},
      {InstallRow::kHyperDisk, R"("resident": ["HYPERDISK"])"},
      {InstallRow::kDoubleSpace, R"("resident": ["DBLSPACE"])"},
      {InstallRow::kSpacemanager, R"("resident": ["SPACEMANAGER"])"},
      {InstallRow::kIpx, R"("resident": ["IPX"])"},
      {InstallRow::kNetBios, R"("netbios": true)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.with);
    ProfileMachine with(ParseProfile(std::string("{") + c.with + "}"));
    EXPECT_EQ(SystemProbes(with).InstallCheck(c.row), 1);
    ProfileMachine without(
        ParseProfile(c.row == InstallRow::kShellb ? R"({"dos": {"version": "4.01"}})" : "{}"));
    EXPECT_EQ(SystemProbes(without).InstallCheck(c.row), 0);
  }
}

}  // namespace
}  // namespace vk::test
