// Probes of the operating system and of the resident programs and drivers.
#include <array>
#include <vector>

#include "sysinfo/probes/system_probes.hpp"

namespace vk {

namespace {

Regs With(std::uint16_t bx = 0, std::uint16_t cx = 0, std::uint16_t dx = 0) {
  Regs r;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  return r;
}

}  // namespace

int SystemProbes::DosMajor() {
  return Dos(0x3000).AL();
}

int SystemProbes::DosVersionWord() {
  const Regs r = Dos(0x3000);
  return r.AL() * 256 + r.AH();
}

void SystemProbes::DosVersion(int& major, int& minor) {
  const Regs r = Dos(0x3000);
  major = r.AL() == 0 ? 1 : r.AL();
  minor = r.AH();
}

int SystemProbes::DosOemNumber() {
  return Dos(0x3000).BH();
}

int SystemProbes::DrDosCode() {
  const Regs r = Dos(0x4452);
  if (r.carry) return 0;
  if (r.AH() == 0x14) return 1;
  if (r.AH() == 0x10) return r.AL();
  return 0;
}

int SystemProbes::FourDosVersion(int& major, int& minor) {
  if (!MultiplexAvailable()) return 0;
  const Regs r = Multiplex(0xD44D, With(0x0000));
  if (r.ax != 0x44DD) return 0;
  major = r.BL();
  minor = r.BH();
  return 1;
}

int SystemProbes::DosInHighMemory() {
  if (DosMajor() >= 5) return (Dos(0x3306).DH() & 0x10) != 0 ? 1 : 0;
  if (Dos(0x4452).carry) return 0;
  const Regs lists = Dos(0x5200);
  return PeekWord(m_, lists.es, static_cast<std::uint16_t>(lists.bx + 0x14)) == 0xFFFF ? 1 : 0;
}

// --- Installation checks ---

namespace {

enum class GateKind { kNone, kMajorAtLeast, kVersionAtLeast, kMajorIs };

struct RowRule {
  GateKind gate;
  int value;
  bool multiplex;  // the call needs the INT 2Fh vector
};

// Gate and guard of each row, in the order of InstallRow.
constexpr std::array<RowRule, 27> kRowRules{{
    {GateKind::kMajorAtLeast, 4, true},         // ANSI.SYS
    {GateKind::kNone, 0, true},                 // APPEND
    {GateKind::kMajorAtLeast, 3, true},         // ASSIGN
    {GateKind::kVersionAtLeast, 0x0303, true},  // DISPLAY.SYS
    {GateKind::kMajorAtLeast, 5, true},         // DOSKEY
    {GateKind::kVersionAtLeast, 0x0303, true},  // DRIVER.SYS
    {GateKind::kNone, 0, true},                 // EGA.SYS
    {GateKind::kVersionAtLeast, 0x0303, true},  // GRAFTABL
    {GateKind::kMajorAtLeast, 4, true},         // GRAPHICS
    {GateKind::kVersionAtLeast, 0x0303, true},  // KEYB
    {GateKind::kVersionAtLeast, 0x0303, true},  // NLSFUNC
    {GateKind::kMajorAtLeast, 3, true},         // PRINT
    {GateKind::kMajorAtLeast, 3, false},        // SHARE
    {GateKind::kMajorIs, 4, true},              // SHELLB
    {GateKind::kMajorAtLeast, 4, true},         // XMS2EMS
    {GateKind::kNone, 0, true},                 // DOS Shell task switcher
    {GateKind::kNone, 0, false},                // CPTask
    {GateKind::kNone, 0, true},                 // Taskmax
    {GateKind::kNone, 0, false},                // SmartDrive (guards its second call)
    {GateKind::kNone, 0, false},                // PC-Cache
    {GateKind::kNone, 0, false},                // PC-Kwik
    {GateKind::kNone, 0, true},                 // Ncache
    {GateKind::kNone, 0, true},                 // HyperDisk
    {GateKind::kMajorAtLeast, 6, true},         // DoubleSpace
    {GateKind::kMajorAtLeast, 6, true},         // Spacemanager
    {GateKind::kNone, 0, true},                 // IPX
    {GateKind::kNone, 0, false},                // NetBIOS
}};

// Rows installed when INT 2Fh AX=`ax` answers AL = FFh.
struct AlFfRow {
  InstallRow row;
  std::uint16_t ax;
};
constexpr std::array<AlFfRow, 11> kAlFfRows{{{InstallRow::kAnsiSys, 0x1A00},
                                             {InstallRow::kAppend, 0xB700},
                                             {InstallRow::kAssign, 0x0600},
                                             {InstallRow::kDisplaySys, 0xAD00},
                                             {InstallRow::kDriverSys, 0x0800},
                                             {InstallRow::kGraftabl, 0xB000},
                                             {InstallRow::kKeyb, 0xAD80},
                                             {InstallRow::kNlsfunc, 0x1400},
                                             {InstallRow::kPrint, 0x0100},
                                             {InstallRow::kShare, 0x1000},
                                             {InstallRow::kXms2Ems, 0x1B00}}};

}  // namespace

int SystemProbes::InstallCheck(InstallRow row) {
  const RowRule& rule = kRowRules[static_cast<std::size_t>(row)];
  switch (rule.gate) {
    case GateKind::kNone:
      break;
    case GateKind::kMajorAtLeast:
      if (DosMajor() < rule.value) return 0;
      break;
    case GateKind::kVersionAtLeast:
      if (DosVersionWord() < rule.value) return 0;
      break;
    case GateKind::kMajorIs:
      if (DosMajor() != rule.value) return 0;
      break;
  }
  if (rule.multiplex && !MultiplexAvailable()) return 0;

  for (const AlFfRow& r : kAlFfRows) {
    if (r.row == row) return Multiplex(r.ax).AL() == 0xFF ? 1 : 0;
  }
  Regs r;
  switch (row) {
    case InstallRow::kDoskey:
      return Multiplex(0x4800).AL() != 0 ? 1 : 0;
    case InstallRow::kEgaSys:
      r = Multiplex(0xBC00);
      return r.AL() == 0xFF && r.bx == 0x5456 ? 1 : 0;
    case InstallRow::kGraphics:
      if (Multiplex(0x1500).ax == 0xFFFF) return 1;
      return Multiplex(0xAC00).ax == 0xFFFF ? 1 : 0;
    case InstallRow::kShellb: {
      // Any non-zero answer counts; an unanswered call leaves AX = 1900h, which
      // would read "installed" on every DOS 4 machine.
      const std::uint16_t ax = Multiplex(0x1900).ax;
      return ax != 0 && ax != 0x1900 ? 1 : 0;
    }
    case InstallRow::kDosShell: {
      if (Multiplex(0x4680).ax != 0) return 0;
      r = Multiplex(0x4B02, With(0));
      return r.es != 0 || r.di != 0 ? 1 : 0;
    }
    case InstallRow::kCpTask:
      return Call(0x16, 0xFF80, With(0, 0, 0)).cx == 0x5555 ? 1 : 0;
    case InstallRow::kTaskmax:
      return Multiplex(0x2700).AL() != 0 ? 1 : 0;
    case InstallRow::kSmartDrive: {
      std::array<std::uint8_t, 9> name{'S', 'M', 'A', 'R', 'T', 'A', 'A', 'R', 0};
      Regs open;
      open.ax = 0x3D00;
      r = m_.Int86(0x21, open, {name, {}});
      if (!r.carry) {
        Dos(0x3E00, With(r.ax));  // close the handle at once
        return 1;
      }
      if (!MultiplexAvailable()) return 0;
      return Multiplex(0x4A10, With(0, 0xEBAB)).ax == 0xBABE ? 1 : 0;
    }
    case InstallRow::kPcCache:
      return Call(0x16, 0xFFA5, With(0, 0x1111)).CH() == 0 ? 1 : 0;
    case InstallRow::kPcKwik:
      return Dos(0x2B00, With(0, 0x4358)).AL() == 0 ? 1 : 0;
    case InstallRow::kNcache: {
      Regs in;
      in.di = 0x4E55;
      in.si = 0x4346;
      if (Multiplex(0xFE00, in).AH() == 1) return 1;
      in.si = 0x4353;
      return Multiplex(0xFE00, in).AH() == 1 ? 1 : 0;
    }
    case InstallRow::kHyperDisk:
      r = Multiplex(0xDF00, With(0x4448, 0, 0));
      if (r.AL() == 0) return 0;
      return r.AL() != 0xFF || r.cx == 0x5948 ? 1 : 0;
    case InstallRow::kDoubleSpace:
      r = Multiplex(0x4A11, With(0));
      return r.ax == 0 && r.bx == 0x444D ? 1 : 0;
    case InstallRow::kSpacemanager:
      r = Multiplex(0xC300, With(0, 0, 0));
      return r.AL() == 0xFF && r.bx == 0x6F73 && r.cx == 0x6F68 ? 1 : 0;
    case InstallRow::kIpx:
      return Multiplex(0x7A00).AL() != 0 ? 1 : 0;
    case InstallRow::kNetBios:
      r = Dos(0x355C);
      return r.es != 0x0000 && r.es != 0xF000 ? 1 : 0;
    default:
      return 0;
  }
}

// --- Windows, DESQview, Stacker, MSCDEX ---

int SystemProbes::WindowsInfo(int& major, int& minor, int& mode) {
  major = minor = mode = 0;
  if (!MultiplexAvailable()) return 0;
  Regs r = Multiplex(0x160A);
  if (r.ax == 0) {
    major = r.BH();
    minor = r.BL();
    mode = r.cx - 2;
    return 1;
  }
  if (Multiplex(0x4680).ax == 0) {
    r = Multiplex(0x4B02, With(0));
    if (r.es != 0 || r.di != 0) return 0;  // the DOS Shell task switcher answered
    major = 3;
    return 1;
  }
  r = Multiplex(0x1600);
  switch (r.AL()) {
    case 0x00:
    case 0x80:
      return 0;
    case 0x01:
    case 0xFF:
      major = 2;
      mode = 1;
      return 1;
    default:
      major = r.AL();
      minor = r.AH();
      mode = 1;
      return 1;
  }
}

int SystemProbes::DesqviewVersion(int& major, int& minor) {
  const Regs r = Dos(0x2B01, With(0, 0x4445, 0x5351));
  if (r.AL() == 0xFF) return 0;
  const std::uint16_t version = r.bx == 0x0002 ? 0x0200 : r.bx;
  major = version >> 8;
  minor = version & 0xFF;
  return 1;
}

int SystemProbes::StackerPresent() {
  std::vector<std::uint8_t> buffer(1024, 0);
  Regs in;
  in.ax = 0xCDCD;
  in.cx = 1;
  in.dx = 0;
  m_.AbsoluteDiskRead(in, buffer);
  auto word = [&](std::size_t at) {
    return static_cast<std::uint16_t>(buffer[at] | (buffer[at + 1] << 8));
  };
  if (word(0) != 0xCDCD || word(2) != 0x0001) return 0;
  const FarAddress area{word(6), word(4)};
  if (PeekWord(m_, area.segment, area.offset) != 0xA55A) return 0;
  stacker_area_ = area;
  stacker_found_ = true;
  return 1;
}

int SystemProbes::MscdexVersion(int& major, int& minor) {
  if (!MultiplexAvailable()) return 0;
  Regs in;
  in.stack_word = 0xDADA;
  const Regs r = Multiplex(0x1100, in);
  if (r.AL() != 0xFF || r.stack_word != 0xADAD) return 0;
  const Regs v = Multiplex(0x150C);
  major = v.BH();
  minor = v.BL();
  return 1;
}

}  // namespace vk
