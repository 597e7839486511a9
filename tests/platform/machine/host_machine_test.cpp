#include <gtest/gtest.h>

#include "platform/machine/host_machine.hpp"
#include "sysinfo/probes/system_probes.hpp"

namespace vk {
namespace {

// Whatever this host is, its answers stay inside each probe's contract.
TEST(HostMachineTest, AnswersStayWithinTheProbesRanges) {
  HostMachine machine;
  SystemProbes probes(machine);
  EXPECT_EQ(probes.ProcessorType(), 6);
  const int fpu = probes.CoprocessorType();
  EXPECT_TRUE(fpu == 0 || fpu == 3);
  EXPECT_EQ(probes.ConventionalMemoryKB(), 640);
  EXPECT_LE(probes.ProgramFreeMemory(), 640 * 1024);
  EXPECT_LE(probes.CmosExtendedMemoryKB(), 0xFFFF);
  EXPECT_GE(probes.CmosExtendedMemoryKB(), 0);
  EXPECT_LE(probes.SerialPortCount(), 7);
  EXPECT_LE(probes.ParallelPortCount(), 3);
  EXPECT_EQ(probes.XmsPresent(), 0);
  EXPECT_EQ(probes.EmsPresent(), 0);
  EXPECT_EQ(probes.MemoryManagerId(), 0);
  EXPECT_EQ(probes.VideoAdapter(), 6);
  int major = 0, minor = 0;
  std::int32_t kb = 0;
  EXPECT_EQ(probes.VesaInfo(major, minor, kb), 0);  // not known here
  EXPECT_GE(probes.MouseButtons(), 0);
  EXPECT_EQ(probes.NetwareShell(major, minor, major, minor), 0);
  int a = 0, b = 0;
  EXPECT_EQ(probes.FloppyTypes(a, b), 0);
}

TEST(HostMachineTest, RootIsDriveCWithItsSpace) {
  HostMachine machine;
  SystemProbes probes(machine);
  EXPECT_GE(probes.LastDrive(), 3);
  std::int64_t spc = 0, free = 0, bps = 0, total = 0;
  ASSERT_EQ(probes.DiskFreeSpace("C:", spc, free, bps, total), 0);
  EXPECT_GT(spc * bps * total, 0);
  EXPECT_LE(free, total);
  int fixed = -1;
  const int status = probes.IsRemovable("C:", fixed);
  int remote = -1;
  EXPECT_TRUE(status == 0 || probes.IsRemote("C:", remote) == 0);
  EXPECT_NE(probes.IsRemovable("Y:", fixed), 0);  // no such letter here
}

TEST(HostMachineTest, ConfiguredDosVersion) {
  HostMachineOptions options;
  options.dos = {5, 0};
  options.oem = 0x42;
  HostMachine machine(options);
  SystemProbes probes(machine);
  int major = 0, minor = 0;
  probes.DosVersion(major, minor);
  EXPECT_EQ(major, 5);
  EXPECT_EQ(minor, 0);
  EXPECT_EQ(probes.DosOemNumber(), 0x42);
  EXPECT_EQ(probes.DrDosCode(), 0);
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

constexpr const char* kInputDevices =
    "I: Bus=0011 Vendor=0001 Product=0001 Version=ab41\n"
    "N: Name=\"AT Translated Set 2 keyboard\"\n"
    "H: Handlers=sysrq kbd event0 leds \n"
    "B: KEY=402000000 3803078f800d001 feffffdfffefffff fffffffffffffffe\n"
    "\n"
    "I: Bus=0011 Vendor=0002 Product=0013 Version=0006\n"
    "N: Name=\"ImPS/2 Generic Wheel Mouse\"\n"
    "H: Handlers=mouse0 event2 \n"
    "B: KEY=70000 0 0 0 0\n"
    "\n";

TEST(InputDevicesTest, MouseAndKeyboardFromTheKernelsList) {
  const auto mouse = MouseIn(kInputDevices);
  ASSERT_TRUE(mouse.has_value());
  EXPECT_EQ(mouse->buttons, 3);
  EXPECT_EQ(mouse->type, 4);  // on the i8042 port
  EXPECT_EQ(mouse->irq, 0);
}

TEST(InputDevicesTest, UsbMouseHasNoTypeOfTheTable) {
  const auto mouse = MouseIn(
      "I: Bus=0003 Vendor=046d Product=c077 Version=0111\n"
      "H: Handlers=mouse1 event5 \n"
      "B: KEY=1f0000 0 0 0 0\n");
  ASSERT_TRUE(mouse.has_value());
  EXPECT_EQ(mouse->buttons, 5);
  EXPECT_EQ(mouse->type, 0);
}

TEST(InputDevicesTest, NoPointingDeviceNoMouse) {
  EXPECT_FALSE(MouseIn("").has_value());
  EXPECT_FALSE(MouseIn("I: Bus=0011\nH: Handlers=kbd event0\nB: KEY=1\n").has_value());
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

TEST(TranslatedGeometryTest, CylindersStayWithinASignedSixteenBitCount) {
  struct Case {
    std::uint64_t sectors;
    int cylinders;
  };
  constexpr std::uint64_t kCylinder = 255 * 63;
  const Case cases[] = {
      {1032192, 64},               // a 504 MB disk
      {kCylinder * 32767, 32767},  // the largest count that fits
      {kCylinder * 33418, 32767},  // a 275 GB disk
      {3907029168ull, 32767},      // a 2 TB disk
  };
  for (const Case& c : cases) {
    const PcModel::Geometry g = TranslatedGeometry(c.sectors);
    EXPECT_EQ(g.cylinders, c.cylinders) << c.sectors;
    EXPECT_EQ(g.heads, 255);
    EXPECT_EQ(g.sectors, 63);
  }
}

}  // namespace
}  // namespace vk
