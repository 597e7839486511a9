#include <gtest/gtest.h>

#include "fake_machine.hpp"
#include "sysinfo/probes/system_probes.hpp"

namespace vk::test {
namespace {

// INT 15h AH=C0h answering with a configuration table at F000:E6F5.
void WithConfigTable(FakeMachine& m, std::uint8_t model, std::uint8_t submodel,
                     std::uint8_t revision, std::uint8_t feature1) {
  m.On(0x15, 0xC000, [](Regs& r, CallBuffers) {
    r.es = 0xF000;
    r.bx = 0xE6F5;
    r.ax = 0;
  });
  m.SetByte(0xF000, 0xE6F7, model);
  m.SetByte(0xF000, 0xE6F8, submodel);
  m.SetByte(0xF000, 0xE6F9, revision);
  m.SetByte(0xF000, 0xE6FA, feature1);
}

void WithoutConfigTable(FakeMachine& m) {
  m.On(0x15, 0xC000, [](Regs& r, CallBuffers) {
    r.carry = true;
    r.ax = 0x8600;
  });
}

TEST(BcdPairTest, ConvertsEachByte) {
  EXPECT_EQ(BcdPair(0x0300).major, 3);
  EXPECT_EQ(BcdPair(0x0300).minor, 0);
  EXPECT_EQ(BcdPair(0x0350).minor, 50);
  EXPECT_EQ(BcdPair(0x1099).major, 10);
  EXPECT_EQ(BcdPair(0x1099).minor, 99);
}

TEST(FirmwareProbesTest, WithoutConfigurationServiceFallsBack) {
  FakeMachine m;
  WithoutConfigTable(m);
  m.SetByte(0xF000, 0xFFFE, 0xFE);
  SystemProbes probes(m);
  int model = -1, submodel = -1, revision = -1;
  probes.BiosModelBytes(model, submodel, revision);
  EXPECT_EQ(model, 0xFE);
  EXPECT_EQ(submodel, 0);
  EXPECT_EQ(revision, 0);
  FeatureFlags flags;
  flags.micro_channel = 7;
  EXPECT_EQ(probes.BiosFeatureFlags(flags), 1);
  EXPECT_EQ(flags.micro_channel, 7);  // untouched
  EXPECT_EQ(probes.KeyboardType(), 1);
  EXPECT_EQ(probes.CmosExtendedMemoryKB(), 0);
}

TEST(FirmwareProbesTest, ModelBytesFromTheConfigurationTable) {
  FakeMachine m;
  WithConfigTable(m, 0xFC, 0x04, 0x00, 0);
  int model = 0, submodel = 0, revision = 0;
  SystemProbes(m).BiosModelBytes(model, submodel, revision);
  EXPECT_EQ(model, 0xFC);
  EXPECT_EQ(submodel, 0x04);
  EXPECT_EQ(revision, 0x00);
}

TEST(FirmwareProbesTest, FeatureByteF0SetsTheFirstFourFlags) {
  FakeMachine m;
  WithConfigTable(m, 0xFC, 0, 0, 0xF0);
  FeatureFlags f;
  ASSERT_EQ(SystemProbes(m).BiosFeatureFlags(f), 0);
  EXPECT_EQ(f.dma3_used, 255);
  EXPECT_EQ(f.second_pic, 1);
  EXPECT_EQ(f.real_time_clock, 1);
  EXPECT_EQ(f.keyboard_intercept, 1);
  EXPECT_EQ(f.wait_external_event, 0);
  EXPECT_EQ(f.extended_bios_area, 0);
  EXPECT_EQ(f.micro_channel, 0);
}

TEST(FirmwareProbesTest, KeyboardTypeNeedsTheInterceptBitAndTheDataAreaBit) {
  struct Case {
    std::uint8_t feature1, flags3;
    int expected;
  };
  for (const Case& c : {Case{0x00, 0x10, 0}, Case{0x10, 0x00, 0}, Case{0x10, 0x10, 1}}) {
    FakeMachine m;
    WithConfigTable(m, 0xFC, 0, 0, c.feature1);
    m.SetByte(0x40, 0x96, c.flags3);
    EXPECT_EQ(SystemProbes(m).KeyboardType(), c.expected)
        << int{c.feature1} << " " << int{c.flags3};
  }
}

TEST(FirmwareProbesTest, EquipmentWord4462HasTwoSerialAndOneParallelPort) {
  FakeMachine m;
  m.On(0x11, 0, [](Regs& r, CallBuffers) { r.ax = 0x4462; });
  SystemProbes probes(m);
  EXPECT_EQ(probes.SerialPortCount(), 2);
  EXPECT_EQ(probes.ParallelPortCount(), 1);
}

TEST(FirmwareProbesTest, CmosCellsGiveExtendedMemoryWithInterruptsMasked) {
  FakeMachine m;
  WithConfigTable(m, 0xFC, 0, 0, 0);
  m.cmos[0x30] = 0x00;
  m.cmos[0x31] = 0x3C;
  EXPECT_EQ(SystemProbes(m).CmosExtendedMemoryKB(), 15360);
  EXPECT_EQ(m.interrupts_seen_at_select, (std::vector<bool>{false, false}));
  EXPECT_TRUE(m.interrupts);  // restored
}

TEST(FirmwareProbesTest, FreeExtendedMemoryIsZeroWhenTheServiceFails) {
  FakeMachine m;
  m.On(0x15, 0x8800, [](Regs& r, CallBuffers) { r.carry = true; });
  EXPECT_EQ(SystemProbes(m).FreeExtendedMemoryKB(), 0);
  FakeMachine n;
  n.On(0x15, 0x8800, [](Regs& r, CallBuffers) { r.ax = 64512; });
  EXPECT_EQ(SystemProbes(n).FreeExtendedMemoryKB(), 64512);  // unsigned, not negative
}

struct ProcessorCase {
  const char* name;
  std::uint16_t stuck_set, stuck_clear;
  bool shift_carry, mul_keeps_zero, ac_toggles;
  int expected;
};

TEST(ProcessorTypeTest, ClassifiesByFlagBehaviour) {
  const ProcessorCase cases[] = {
      {"V20", 0xF000, 0, false, true, false, 1},   {"8088", 0xF000, 0, false, false, false, 2},
      {"80186", 0xF000, 0, true, false, false, 3}, {"80286", 0, 0xF000, true, false, false, 4},
      {"80386", 0, 0x8000, true, false, false, 5}, {"80486", 0, 0x8000, true, false, true, 6},
  };
  for (const ProcessorCase& c : cases) {
    FakeMachine m;
    m.flags = 0x0246;
    m.flags_stuck_set = c.stuck_set;
    m.flags_stuck_clear = c.stuck_clear;
    m.shift_leaves_carry = c.shift_carry;
    m.mul_keeps_zero = c.mul_keeps_zero;
    m.alignment_flag_toggles = c.ac_toggles;
    EXPECT_EQ(SystemProbes(m).ProcessorType(), c.expected) << c.name;
    EXPECT_EQ(m.flags & 0x0FFF, 0x0246) << c.name << ": FLAGS restored";
    EXPECT_EQ(m.eflags & 0x40000, 0u) << c.name << ": EFLAGS restored";
  }
}

TEST(CoprocessorTypeTest, ClassifiesByControlWordAndInfinity) {
  struct Case {
    bool old_class, fpu, projective;
    int expected;
  };
  for (const Case& c :
       {Case{true, false, true, 0}, Case{false, false, false, 0}, Case{true, true, true, 1},
        Case{false, true, true, 2}, Case{false, true, false, 3}}) {
    FakeMachine m;
    m.flags_stuck_set = c.old_class ? 0xF000 : 0;
    m.flags_stuck_clear = c.old_class ? 0 : 0x8000;
    m.fpu = c.fpu;
    m.projective_infinity = c.projective;
    EXPECT_EQ(SystemProbes(m).CoprocessorType(), c.expected);
  }
}

// --- XMS ---

FakeMachine XmsMachine(std::function<void(Regs&)> driver) {
  FakeMachine m;
  m.WithMultiplex();
  m.On(0x2F, 0x4300, [](Regs& r, CallBuffers) { r.SetAL(0x80); });
  m.On(0x2F, 0x4310, [](Regs& r, CallBuffers) {
    r.es = 0xC900;
    r.bx = 0x0010;
  });
  m.xms = std::move(driver);
  return m;
}

TEST(XmsProbesTest, VersionAndRevisionAreBcd) {
  FakeMachine m = XmsMachine([](Regs& r) {
    if (r.AH() == 0x00) {
      r.ax = 0x0300;
      r.bx = 0x0350;
    }
  });
  SystemProbes probes(m);
  EXPECT_EQ(probes.XmsPresent(), 1);
  int major = -1, minor = -1, rev_major = -1, rev_minor = -1;
  ASSERT_EQ(probes.XmsVersion(major, minor, rev_major, rev_minor), 0);
  EXPECT_EQ(major, 3);
  EXPECT_EQ(minor, 0);
  EXPECT_EQ(rev_major, 3);
  EXPECT_EQ(rev_minor, 50);
  ASSERT_FALSE(m.xms_entries.empty());
  EXPECT_EQ(m.xms_entries.back().segment, 0xC900);
  EXPECT_EQ(m.xms_entries.back().offset, 0x0010);
}

TEST(XmsProbesTest, FreeMemoryAndHmaA20) {
  FakeMachine m = XmsMachine([](Regs& r) {
    switch (r.AH()) {
      case 0x08:
        r.ax = 3968;
        r.dx = 4096;
        break;
      case 0x00:
        r.ax = 0x0300;
        r.dx = 1;
        break;
      case 0x07:
        r.ax = 1;
        break;  // DX stays as function 00h left it
    }
  });
  SystemProbes probes(m);
  std::int32_t total = 0, largest = 0;
  ASSERT_EQ(probes.XmsFreeMemory(total, largest), 0);
  EXPECT_EQ(total, 4096);
  EXPECT_EQ(largest, 3968);
  int hma = 0, a20 = 0;
  ASSERT_EQ(probes.XmsHmaA20(hma, a20), 0);
  EXPECT_EQ(hma, 1);
  EXPECT_EQ(a20, 1);
}

TEST(XmsProbesTest, EntryQueryAnsweringZeroFailsEveryQuery) {
  FakeMachine m;
  m.WithMultiplex();
  m.On(0x2F, 0x4310, [](Regs& r, CallBuffers) { r.ax = 0; });
  SystemProbes probes(m);
  std::int32_t total = 9, largest = 9;
  EXPECT_EQ(probes.XmsFreeMemory(total, largest), 1);
  EXPECT_EQ(total, 0);
  EXPECT_EQ(largest, 0);
  int a = 7, b = 7, c = 7, d = 7;
  EXPECT_EQ(probes.XmsVersion(a, b, c, d), 1);
  EXPECT_EQ(a, 7);  // untouched
  EXPECT_EQ(probes.XmsHmaA20(a, b), 1);
  EXPECT_EQ(a, 0);
  EXPECT_TRUE(m.xms_entries.empty());
}

TEST(XmsProbesTest, NullMultiplexVectorMeansAbsentWithoutAsking) {
  FakeMachine m;  // INT 21h AX=352Fh leaves ES:BX at 0000:0000
  m.On(0x2F, 0x4300, [](Regs& r, CallBuffers) { r.SetAL(0x80); });
  m.On(0x2F, 0x1687, [](Regs& r, CallBuffers) { r.ax = 0; });
  SystemProbes probes(m);
  EXPECT_EQ(probes.XmsPresent(), 0);
  EXPECT_EQ(probes.DpmiPresent(), 0);
  EXPECT_EQ(m.CallsTo(0x2F), 0);
}

// --- EMS ---

TEST(EmsProbesTest, PresenceByDeviceName) {
  FakeMachine m;
  m.On(0x21, 0x3567, [](Regs& r, CallBuffers) { r.es = 0x1F00; });
  const std::string name = "EMMXXXX0";
  for (std::size_t i = 0; i < name.size(); ++i) {
    m.SetByte(0x1F00, static_cast<std::uint16_t>(0x0A + i), static_cast<std::uint8_t>(name[i]));
  }
  EXPECT_EQ(SystemProbes(m).EmsPresent(), 1);
  m.SetByte(0x1F00, 0x11, '1');  // last character differs
  EXPECT_EQ(SystemProbes(m).EmsPresent(), 0);
}

TEST(EmsProbesTest, VersionNibbles) {
  for (auto [byte, major, minor] : {std::tuple{0x40, 4, 0}, std::tuple{0x32, 3, 2}}) {
    FakeMachine m;
    m.On(0x67, 0x4600, [b = byte](Regs& r, CallBuffers) { r.ax = static_cast<std::uint16_t>(b); });
    int got_major = -1, got_minor = -1;
    ASSERT_EQ(SystemProbes(m).EmsVersion(got_major, got_minor), 0);
    EXPECT_EQ(got_major, major);
    EXPECT_EQ(got_minor, minor);
  }
}

TEST(EmsProbesTest, ErrorsComeBackAsTheManagersCode) {
  FakeMachine m;
  m.OnAh(0x67, 0x42, [](Regs& r, CallBuffers) { r.ax = 0x8000; });
  m.OnAh(0x67, 0x4B, [](Regs& r, CallBuffers) {
    r.ax = 0;
    r.bx = 5;
  });
  m.OnAh(0x67, 0x41, [](Regs& r, CallBuffers) { r.ax = 0x8400; });
  SystemProbes probes(m);
  int a = 0, b = 0;
  EXPECT_EQ(probes.EmsPages(a, b), 0x80);
  EXPECT_EQ(probes.EmsFrameHandles(a, b), 0x84);
}

// --- DPMI, VCPI, VDS ---

TEST(MemoryManagerIdTest, MapsTheVdsProductNumber) {
  const std::pair<std::uint16_t, int> cases[] = {{0x0000, 1}, {0x0001, 2}, {0x0003, 3},
                                                 {0x0EDC, 4}, {0x4560, 5}, {0x4D43, 6},
                                                 {0x5145, 7}, {0x524D, 8}, {0x1234, 0}};
  for (auto [product, code] : cases) {
    FakeMachine m;
    m.SetByte(0x40, 0x7B, 0x20);
    m.On(0x4B, 0x8102, [p = product](Regs& r, CallBuffers) { r.bx = p; });
    EXPECT_EQ(SystemProbes(m).MemoryManagerId(), code) << std::hex << product;
  }
}

TEST(MemoryManagerIdTest, NoVdsOrCarryGivesZero) {
  FakeMachine without_vds;  // bit 5 of 0040:007B clear
  without_vds.On(0x4B, 0x8102, [](Regs& r, CallBuffers) { r.bx = 0x5145; });
  EXPECT_EQ(SystemProbes(without_vds).MemoryManagerId(), 0);
  EXPECT_EQ(without_vds.CallsTo(0x4B), 0);
  FakeMachine carry;
  carry.SetByte(0x40, 0x7B, 0x20);
  carry.On(0x4B, 0x8102, [](Regs& r, CallBuffers) {
    r.carry = true;
    r.bx = 0x5145;
  });
  EXPECT_EQ(SystemProbes(carry).MemoryManagerId(), 0);
}

TEST(DpmiVcpiTest, VersionsArePlainNumbers) {
  FakeMachine m;
  m.WithMultiplex();
  m.On(0x2F, 0x1687, [](Regs& r, CallBuffers) {
    r.ax = 0;
    r.dx = 0x005A;
  });
  m.On(0x67, 0xDE00, [](Regs& r, CallBuffers) {
    r.ax = 0;
    r.bx = 0x0100;
  });
  SystemProbes probes(m);
  int major = -1, minor = -1;
  EXPECT_EQ(probes.DpmiPresent(), 1);
  ASSERT_EQ(probes.DpmiVersion(major, minor), 0);
  EXPECT_EQ(major, 0);
  EXPECT_EQ(minor, 90);
  EXPECT_EQ(probes.VcpiPresent(), 1);
  probes.VcpiVersion(major, minor);
  EXPECT_EQ(major, 1);
  EXPECT_EQ(minor, 0);
}

}  // namespace
}  // namespace vk::test
