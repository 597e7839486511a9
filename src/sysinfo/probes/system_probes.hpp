#pragma once

// The probes: each asks the machine one question, call by call, and hands back
// a few integers. Presence probes return 1 or 0; probes with outputs return a
// status (0: the outputs were written) and write through the caller's
// variables, which they leave alone on failure unless said otherwise. Results
// are 16-bit values unless the type says 32 or 64 bits.

#include <cstdint>
#include <string>

#include "sysinfo/probes/machine.hpp"

namespace vk {

// 10 * high nibble + low nibble of a BCD byte.
int BcdByte(std::uint8_t b);
struct VersionPair {
  int major = 0;
  int minor = 0;
};
// A BCD word: high byte the major part, low byte the minor part.
VersionPair BcdPair(std::uint16_t word);

// The yes/no installation checks, one row each.
enum class InstallRow {
  kAnsiSys,
  kAppend,
  kAssign,
  kDisplaySys,
  kDoskey,
  kDriverSys,
  kEgaSys,
  kGraftabl,
  kGraphics,
  kKeyb,
  kNlsfunc,
  kPrint,
  kShare,
  kShellb,
  kXms2Ems,
  kDosShell,
  kCpTask,
  kTaskmax,
  kSmartDrive,
  kPcCache,
  kPcKwik,
  kNcache,
  kHyperDisk,
  kDoubleSpace,
  kSpacemanager,
  kIpx,
  kNetBios,
};

struct FeatureFlags {
  int dma3_used = 0;
  int second_pic = 0;
  int real_time_clock = 0;
  int keyboard_intercept = 0;
  int wait_external_event = 0;
  int extended_bios_area = 0;
  int micro_channel = 0;
};

struct NetwareServer {
  int version = 0, subversion = 0;
  int connections_supported = 0, connections_in_use = 0;
  int max_volumes = 0, peak_connections = 0;
};

struct NetwareLogin {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, weekday = 0;
};

class SystemProbes {
 public:
  explicit SystemProbes(Machine& machine) : m_(machine) {}

  // Guard of the INT 2Fh probes: the multiplex vector is not 0000:0000.
  bool MultiplexAvailable();

  // Firmware and equipment.
  void BiosModelBytes(int& model, int& submodel, int& revision);
  std::string BiosDate();
  int BiosFeatureFlags(FeatureFlags& flags);
  int KeyboardType();
  int SerialPortCount();
  int ParallelPortCount();

  // Processor (1 V20, 2 8088, 3 80186, 4 80286, 5 80386, 6 80486 or later)
  // and coprocessor (0 none, 1 8087, 2 80287, 3 80387).
  int ProcessorType();
  int CoprocessorType();

  // Memory.
  int ConventionalMemoryKB();
  std::int32_t CmosExtendedMemoryKB();
  std::int32_t FreeExtendedMemoryKB();
  std::int32_t ProgramFreeMemory();
  int XmsPresent();
  int XmsFreeMemory(std::int32_t& total_free_kb, std::int32_t& largest_block_kb);
  int XmsVersion(int& major, int& minor, int& revision_major, int& revision_minor);
  int XmsHmaA20(int& hma_exists, int& a20_enabled);
  int EmsPresent();
  int EmsPages(int& total_pages, int& free_pages);
  int EmsVersion(int& major, int& minor);
  int EmsFrameHandles(int& handles, int& frame_segment);
  int DpmiPresent();
  int DpmiVersion(int& major, int& minor);
  int VcpiPresent();
  void VcpiVersion(int& major, int& minor);
  int MemoryManagerId();

  // Operating system and resident programs.
  void DosVersion(int& major, int& minor);
  int DosOemNumber();
  int DrDosCode();
  int FourDosVersion(int& major, int& minor);
  int DosInHighMemory();
  int InstallCheck(InstallRow row);
  int WindowsInfo(int& major, int& minor, int& mode);
  int DesqviewVersion(int& major, int& minor);
  int StackerPresent();
  int MscdexVersion(int& major, int& minor);

  // Mouse.
  int MouseButtons();
  int MouseTypeIrq(int& type, int& irq);
  void MouseDriverVersion(int& major, int& minor);

  // Drives; `drive` starts with the drive letter.
  int FloppyTypes(int& type_a, int& type_b);
  int LastDrive();
  int IsCdromDrive(const std::string& drive);
  int IsDoubleSpaceDrive(const std::string& drive);
  int IsStackerDrive(const std::string& drive);
  int IsRemovable(const std::string& drive, int& fixed);
  int IsRemote(const std::string& drive, int& remote);
  int DriveGeometry(const std::string& drive, int& cylinders, int& heads, int& sectors);
  // Cluster counts and sizes as the service gives them; the products are for
  // the caller to form in 64 bits.
  int DiskFreeSpace(const std::string& drive, std::int64_t& sectors_per_cluster,
                    std::int64_t& free_clusters, std::int64_t& bytes_per_sector,
                    std::int64_t& total_clusters);

  // Video (1 MDA, 2 Hercules, 3 CGA, 4 EGA, 5 MCGA, 6 VGA).
  int VideoAdapter();
  int DisplayIsMono();
  int VesaInfo(int& major, int& minor, std::int32_t& memory_kb);

  // NetWare workstation shell.
  int NetwareShell(int& major, int& minor, int& revision, int& memory_type);
  // The first 8 bytes of the server name (zero bytes pad a shorter one);
  // empty when the server cannot be asked.
  std::string NetwareServerInfo(NetwareServer& server);
  int NetwareLoginTime(NetwareLogin& login);

 private:
  Regs Call(std::uint8_t vector, std::uint16_t ax, Regs in = {});
  Regs Dos(std::uint16_t ax, Regs in = {}) { return Call(0x21, ax, in); }
  Regs Multiplex(std::uint16_t ax, Regs in = {}) { return Call(0x2F, ax, in); }
  int DosMajor();
  int DosVersionWord();
  bool XmsEntry(FarAddress& entry);
  int DriveNumber(const std::string& drive) const;  // 1-based
  int MonochromeTest();
  int SmartDriveInstalled();

  Machine& m_;
  // Where StackerPresent found the driver's data area; kept for IsStackerDrive.
  FarAddress stacker_area_;
  bool stacker_found_ = false;
};

}  // namespace vk
