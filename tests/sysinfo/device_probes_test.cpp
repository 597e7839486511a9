#include <gtest/gtest.h>

#include <cstring>

#include "fake_machine.hpp"
#include "sysinfo/probes/system_probes.hpp"

namespace vk::test {
namespace {

FakeMachine MouseMachine(std::uint16_t ax, std::uint16_t bx) {
  FakeMachine m;
  m.On(0x21, 0x3533, [](Regs& r, CallBuffers) { r.es = 0xC800; });
  m.On(0x33, 0x0000, [=](Regs& r, CallBuffers) {
    r.ax = ax;
    r.bx = bx;
  });
  m.On(0x33, 0x0024, [](Regs& r, CallBuffers) {
    r.bx = 0x0820;
    r.cx = 0x0204;
  });
  return m;
}

TEST(MouseProbesTest, ButtonsAsTheDriverReportsThem) {
  FakeMachine two = MouseMachine(0xFFFF, 0x0002);
  EXPECT_EQ(SystemProbes(two).MouseButtons(), 2);
  FakeMachine minus = MouseMachine(0xFFFF, 0xFFFF);
  EXPECT_EQ(SystemProbes(minus).MouseButtons(), -1);
  FakeMachine no_mouse = MouseMachine(0x0000, 0x0002);
  EXPECT_EQ(SystemProbes(no_mouse).MouseButtons(), 0);
  FakeMachine no_driver;  // vector segment 0000h: INT 33h is never issued
  no_driver.On(0x33, 0x0000, [](Regs& r, CallBuffers) {
    r.ax = 0xFFFF;
    r.bx = 2;
  });
  EXPECT_EQ(SystemProbes(no_driver).MouseButtons(), 0);
  EXPECT_EQ(no_driver.CallsTo(0x33), 0);
}

TEST(MouseProbesTest, TypeIrqAndBcdVersion) {
  FakeMachine m = MouseMachine(0xFFFF, 2);
  SystemProbes probes(m);
  int type = 0, irq = 0;
  EXPECT_EQ(probes.MouseTypeIrq(type, irq), 2);
  EXPECT_EQ(type, 2);
  EXPECT_EQ(irq, 4);
  int major = 0, minor = 0;
  probes.MouseDriverVersion(major, minor);
  EXPECT_EQ(major, 8);
  EXPECT_EQ(minor, 20);
}

struct FloppyCase {
  const char* name;
  bool carry_a;
  std::uint8_t count, bios_a;
  bool carry_b;
  std::uint8_t bios_b;
  int status, type_a, type_b;
};

TEST(FloppyTypesTest, TypesFromBothDriveQueries) {
  const FloppyCase cases[] = {
      {"two drives", false, 2, 4, false, 2, 0, 4, 2},
      {"2.88M as type 6", false, 2, 6, false, 6, 0, 5, 5},
      {"one drive", false, 1, 3, false, 0, 0, 3, 0},
      {"none", false, 0, 4, false, 4, 0, 0, 0},
      {"first query fails", true, 2, 4, false, 2, 1, -1, -1},
      {"second query fails", false, 2, 4, true, 2, 1, -1, -1},
  };
  for (const FloppyCase& c : cases) {
    FakeMachine m;
    m.On(0x13, 0x0800, [c](Regs& r, CallBuffers) {
      const bool second = r.DL() == 1;
      r.carry = second ? c.carry_b : c.carry_a;
      r.ax = r.carry ? 0x0100 : 0;
      r.bx = second ? c.bios_b : c.bios_a;
      r.SetDL(c.count);
    });
    int a = -1, b = -1;
    EXPECT_EQ(SystemProbes(m).FloppyTypes(a, b), c.status) << c.name;
    EXPECT_EQ(a, c.type_a) << c.name;
    EXPECT_EQ(b, c.type_b) << c.name;
  }
}

TEST(DriveProbesTest, LastDriveReselectsTheCurrentDrive) {
  FakeMachine m;
  m.On(0x21, 0x1900, [](Regs& r, CallBuffers) { r.SetAL(2); });
  std::uint8_t selected = 0xFF;
  m.OnAh(0x21, 0x0E, [&](Regs& r, CallBuffers) {
    selected = r.DL();
    r.SetAL(26);
  });
  EXPECT_EQ(SystemProbes(m).LastDrive(), 26);
  EXPECT_EQ(selected, 2);
}

TEST(DriveProbesTest, DriveNumbersFromTheLetter) {
  FakeMachine m;
  m.WithMultiplex().WithDos(6, 22);
  std::vector<int> asked;
  m.On(0x2F, 0x150B, [&](Regs& r, CallBuffers) {
    asked.push_back(r.cx);
    r.bx = 0xADAD;
    r.ax = r.cx == 3 ? 0x5AD8 : 0;
  });
  m.On(0x21, 0x4408, [&](Regs& r, CallBuffers) {
    asked.push_back(r.BL());
    r.ax = 1;
  });
  SystemProbes probes(m);
  EXPECT_EQ(probes.IsCdromDrive("D:"), 1);
  EXPECT_EQ(probes.IsCdromDrive("c:"), 0);
  int fixed = 0;
  EXPECT_EQ(probes.IsRemovable("c", fixed), 0);
  EXPECT_EQ(fixed, 1);
  EXPECT_EQ(asked, (std::vector<int>{3, 2, 3}));
}

TEST(DriveProbesTest, RemovableAndRemoteFailWithTheErrorCode) {
  FakeMachine m;
  m.WithDos(6, 22);
  m.On(0x21, 0x4408, [](Regs& r, CallBuffers) {
    r.carry = true;
    r.ax = 0x0F;
  });
  m.On(0x21, 0x4409, [](Regs& r, CallBuffers) { r.dx = 0x1000; });
  SystemProbes probes(m);
  int fixed = 5, remote = 5;
  EXPECT_EQ(probes.IsRemovable("Q:", fixed), 0x0F);
  EXPECT_EQ(fixed, 5);
  EXPECT_EQ(probes.IsRemote("Q:", remote), 0);
  EXPECT_EQ(remote, 1);
}

TEST(DriveProbesTest, VersionGatesOfTheIoctlProbes) {
  FakeMachine m;
  m.WithDos(3, 0);  // below 3.02 and 3.10
  m.On(0x21, 0x4409, [](Regs& r, CallBuffers) { r.dx = 0x1000; });
  int v = 0;
  int a = 0, b = 0, c = 0;
  SystemProbes probes(m);
  EXPECT_EQ(probes.IsRemote("C:", v), 1);
  EXPECT_EQ(probes.DriveGeometry("C:", a, b, c), 1);
  FakeMachine two;
  two.WithDos(2, 11);
  EXPECT_EQ(SystemProbes(two).IsRemovable("C:", v), 1);
}

TEST(DriveProbesTest, GeometryFromTheParameterBlock) {
  FakeMachine m;
  m.WithDos(6, 22);
  m.On(0x21, 0x440D, [](Regs& r, CallBuffers b) {
    if (r.cx != 0x0860 || b.ds.size() < 0x18 || b.ds[0] != 0) return;
    b.ds[0x04] = 0x00;
    b.ds[0x05] = 0x04;  // 1024 cylinders
    b.ds[0x14] = 63;
    b.ds[0x16] = 16;
  });
  int cylinders = 0, heads = 0, sectors = 0;
  ASSERT_EQ(SystemProbes(m).DriveGeometry("C:", cylinders, heads, sectors), 0);
  EXPECT_EQ(cylinders, 1024);
  EXPECT_EQ(heads, 16);
  EXPECT_EQ(sectors, 63);
}

TEST(DriveProbesTest, DiskFreeSpaceOfAnInvalidDriveFails) {
  FakeMachine m;
  m.OnAh(0x21, 0x36, [](Regs& r, CallBuffers) {
    if (r.DL() == 3) {
      r.ax = 64;
      r.bx = 20000;
      r.cx = 512;
      r.dx = 65525;
    } else {
      r.ax = 0xFFFF;
    }
  });
  SystemProbes probes(m);
  std::int64_t spc = 0, free = 0, bps = 0, total = 0;
  ASSERT_EQ(probes.DiskFreeSpace("C:", spc, free, bps, total), 0);
  EXPECT_EQ(spc * bps * total, 2147123200);  // clusters above 32767 stay unsigned
  EXPECT_EQ(probes.DiskFreeSpace("X:", spc, free, bps, total), 1);
}

TEST(DoubleSpaceDriveTest, CompressedWhenBit7OfBlIsSet) {
  FakeMachine m;
  m.On(0x2F, 0x4A11, [](Regs& r, CallBuffers) {
    if (r.bx != 1) return;
    r.ax = 0;
    r.bx = r.DL() == 2 ? 0x0082 : 0x0002;
  });
  SystemProbes probes(m);
  EXPECT_EQ(probes.IsDoubleSpaceDrive("C:"), 1);
  EXPECT_EQ(probes.IsDoubleSpaceDrive("D:"), 0);
}

// --- Video ---

TEST(VideoAdapterTest, DisplayCombinationCodes) {
  const std::pair<std::uint8_t, int> cases[] = {{0x08, 6}, {0x07, 6}, {0x0B, 5}, {0x0C, 5},
                                                {0x02, 3}, {0x04, 4}, {0x05, 4}, {0x00, 4}};
  for (auto [code, expected] : cases) {
    FakeMachine m;
    m.On(0x10, 0x1A00, [c = code](Regs& r, CallBuffers) {
      r.SetAL(0x1A);
      r.bx = c;
    });
    EXPECT_EQ(SystemProbes(m).VideoAdapter(), expected) << int{code};
  }
}

TEST(VideoAdapterTest, OlderAdaptersByEgaServiceCrtPortAndRetrace) {
  FakeMachine ega;
  ega.On(0x10, 0x1200, [](Regs& r, CallBuffers) { r.SetBL(0x03); });
  EXPECT_EQ(SystemProbes(ega).VideoAdapter(), 4);

  FakeMachine cga;
  cga.SetByte(0x40, 0x63, 0xD4);
  cga.SetByte(0x40, 0x64, 0x03);
  EXPECT_EQ(SystemProbes(cga).VideoAdapter(), 3);

  FakeMachine hercules;
  hercules.SetByte(0x40, 0x63, 0xB4);
  hercules.SetByte(0x40, 0x64, 0x03);
  hercules.port_toggles[0x3BA] = 0;
  hercules.interrupts = false;
  EXPECT_EQ(SystemProbes(hercules).VideoAdapter(), 2);
  EXPECT_FALSE(hercules.interrupts);  // restored after sampling

  FakeMachine mda;
  mda.SetByte(0x40, 0x63, 0xB4);
  mda.SetByte(0x40, 0x64, 0x03);
  EXPECT_EQ(SystemProbes(mda).VideoAdapter(), 1);

  FakeMachine mono_code;  // display code 1 goes to the same test
  mono_code.On(0x10, 0x1A00, [](Regs& r, CallBuffers) {
    r.SetAL(0x1A);
    r.bx = 1;
  });
  mono_code.SetByte(0x40, 0x63, 0xB4);
  mono_code.SetByte(0x40, 0x64, 0x03);
  mono_code.port_toggles[0x3BA] = 0;
  EXPECT_EQ(SystemProbes(mono_code).VideoAdapter(), 2);
}

TEST(VesaInfoTest, VersionAndMemoryFromTheInformationBlock) {
  struct Case {
    std::uint16_t blocks;
    std::int32_t kb;
  };
  for (const Case& c : {Case{0x0040, 4096}, Case{0x0100, 16384}}) {
    FakeMachine m;
    m.On(0x10, 0x4F00, [c](Regs& r, CallBuffers b) {
      r.ax = 0x004F;
      b.es[0x04] = 0x02;
      b.es[0x05] = 0x01;
      b.es[0x12] = c.blocks & 0xFF;
      b.es[0x13] = c.blocks >> 8;
    });
    int major = 0, minor = 0;
    std::int32_t kb = 0;
    ASSERT_EQ(SystemProbes(m).VesaInfo(major, minor, kb), 1);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 2);
    EXPECT_EQ(kb, c.kb);
  }
  FakeMachine failing;
  failing.On(0x10, 0x4F00, [](Regs& r, CallBuffers) { r.ax = 0x014F; });
  int major = 0, minor = 0;
  std::int32_t kb = 0;
  EXPECT_EQ(SystemProbes(failing).VesaInfo(major, minor, kb), 0);
}

// --- NetWare ---

FakeMachine ServerMachine(const std::string& name) {
  FakeMachine m;
  m.On(0x21, 0xE3FF, [name](Regs& r, CallBuffers b) {
    if (b.ds.size() < 3 || b.ds[2] != 0x11 || b.es.size() < 0x40 || b.es[0] != 0x80) return;
    std::memcpy(b.es.data() + 2, name.data(), std::min<std::size_t>(name.size(), 48));
    b.es[0x32] = 3;
    b.es[0x33] = 11;
    b.es[0x34] = 0x01;  // 500 connections, high byte first
    b.es[0x35] = 0xF4;
    b.es[0x3D] = 0x00;
    b.es[0x3E] = 0x70;
    r.SetAL(0);
  });
  return m;
}

TEST(NetwareServerInfoTest, NameIsEightBytes) {
  FakeMachine three = ServerMachine("FS1");
  NetwareServer server;
  EXPECT_EQ(SystemProbes(three).NetwareServerInfo(server), std::string("FS1\0\0\0\0\0", 8));
  EXPECT_EQ(server.version, 3);
  EXPECT_EQ(server.subversion, 11);
  EXPECT_EQ(server.connections_supported, 500);
  EXPECT_EQ(server.peak_connections, 112);
  FakeMachine long_name = ServerMachine("ACCOUNTING");
  EXPECT_EQ(SystemProbes(long_name).NetwareServerInfo(server), "ACCOUNTI");
}

TEST(NetwareServerInfoTest, FailureLeavesTheOutputs) {
  FakeMachine m;  // AL stays FFh
  NetwareServer server;
  server.version = 0;
  EXPECT_EQ(SystemProbes(m).NetwareServerInfo(server), "");
  EXPECT_EQ(server.connections_supported, 0);
}

TEST(NetwareShellTest, NeedsTheShellSignature) {
  FakeMachine m;
  m.WithMultiplex();
  m.On(0x2F, 0x7AFF, [](Regs& r, CallBuffers) {
    if (r.bx == 1 && r.cx == 0x4E65 && r.dx == 0x7457) r.cx = 0x8000;
  });
  m.On(0x21, 0xEA00, [](Regs& r, CallBuffers b) {
    ASSERT_GE(b.es.size(), 64u);  // room for the workstation text
    r.bx = 0x040A;
    r.cx = 0x0202;
  });
  int major = 0, minor = 0, revision = 0, memory = 0;
  ASSERT_EQ(SystemProbes(m).NetwareShell(major, minor, revision, memory), 1);
  EXPECT_EQ(major, 4);
  EXPECT_EQ(minor, 10);
  EXPECT_EQ(revision, 2);
  EXPECT_EQ(memory, 2);
}

TEST(NetwareLoginTimeTest, AsksForThisConnection) {
  FakeMachine m;
  m.On(0x21, 0xDCFF, [](Regs& r, CallBuffers) { r.SetAL(5); });
  m.On(0x21, 0xE3FF, [](Regs& r, CallBuffers b) {
    if (b.ds.size() < 4 || b.ds[2] != 0x16 || b.ds[3] != 5 || b.es[0] != 0x3E) return;
    const std::uint8_t when[] = {100, 1, 5, 9, 7, 3, 3};
    std::memcpy(b.es.data() + 0x38, when, sizeof when);
    r.SetAL(0);
  });
  NetwareLogin login;
  ASSERT_EQ(SystemProbes(m).NetwareLoginTime(login), 0);
  EXPECT_EQ(login.year, 100);
  EXPECT_EQ(login.day, 5);
  EXPECT_EQ(login.second, 3);
  EXPECT_EQ(login.weekday, 3);
  FakeMachine none;
  EXPECT_EQ(SystemProbes(none).NetwareLoginTime(login), 0xFF);
}

}  // namespace
}  // namespace vk::test
