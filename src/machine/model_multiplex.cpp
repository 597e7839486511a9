// INT 2Fh of the model machine: the installation checks and the questions
// the resident programs, drivers and Windows answer on the multiplex
// interrupt.
#include <algorithm>

#include "machine/model_services.hpp"

namespace vk::model {

namespace {

using Kind = PcModel::DriveKind;

// "Installed": the answer of most installation checks.
Regs AlFf(const ServiceCall&, Regs r) {
  r.SetAL(0xFF);
  return r;
}

Regs EgaSys(const ServiceCall&, Regs r) {
  r.SetAL(0xFF);
  r.bx = 0x5456;
  return r;
}

Regs AxFfff(const ServiceCall&, Regs r) {
  r.ax = 0xFFFF;
  return r;
}

// The DOS Shell answers, and so does Windows 3.0 in standard mode.
Regs DosShell(const ServiceCall& call, Regs r) {
  const auto& windows = call.model.windows;
  if (call.Resident("DOSSHELL") || (windows && windows->version.major == 3 &&
                                    windows->version.minor == 0 && !windows->enhanced)) {
    r.ax = 0x0000;
  }
  return r;
}

Regs TaskSwitcher(const ServiceCall&, Regs r) {
  r.es = kTaskSwitcher.segment;
  r.di = kTaskSwitcher.offset;
  r.ax = 0;
  return r;
}

Regs SmartDrive(const ServiceCall&, Regs r) {
  if (r.cx == 0xEBAB) r.ax = 0xBABE;
  return r;
}

Regs Ncache(const ServiceCall&, Regs r) {
  if (r.di == 0x4E55 && r.si == 0x4346) r.SetAH(0x01);
  return r;
}

Regs HyperDisk(const ServiceCall&, Regs r) {
  if (r.bx == 0x4448) {
    r.SetAL(0xFF);
    r.cx = 0x5948;
  }
  return r;
}

// BX = 0: the driver's signature; BX = 1: whether drive DL (0 is A:) is
// compressed.
Regs DoubleSpace(const ServiceCall& call, Regs r) {
  if (r.bx == 0x0000) {
    r.ax = 0;
    r.bx = 0x444D;
  } else if (r.bx == 0x0001) {
    const PcModel::Drive* drive = call.FindDrive(r.DL() + 1);
    r.ax = 0;
    r.bx = drive != nullptr && drive->kind == Kind::kDoubleSpace ? 0x0082 : 0x0000;
  }
  return r;
}

Regs SpaceManager(const ServiceCall&, Regs r) {
  r.SetAL(0xFF);
  r.bx = 0x6F73;
  r.cx = 0x6F68;
  return r;
}

// Windows 3.10 and later.
Regs WindowsVersion(const ServiceCall& call, Regs r) {
  const auto& windows = call.model.windows;
  if (windows && (windows->version.major > 3 ||
                  (windows->version.major == 3 && windows->version.minor >= 10))) {
    r.ax = 0;
    r.bx = BytePair(windows->version.major, windows->version.minor);
    r.cx = windows->enhanced ? 3 : 2;
  }
  return r;
}

// Windows in enhanced mode; Windows/386 2.x answers AL = 01h.
Regs WindowsEnhanced(const ServiceCall& call, Regs r) {
  const auto& windows = call.model.windows;
  if (windows && windows->enhanced) {
    if (windows->version.major < 3) {
      r.SetAL(0x01);
    } else {
      r.ax = BytePair(windows->version.minor, windows->version.major);
    }
  }
  return r;
}

Regs XmsInstalled(const ServiceCall& call, Regs r) {
  if (call.model.xms) r.SetAL(0x80);
  return r;
}

Regs XmsEntryPoint(const ServiceCall& call, Regs r) {
  if (call.model.xms) SetFar(r, kXmsEntry);
  return r;
}

Regs Dpmi(const ServiceCall& call, Regs r) {
  if (call.model.dpmi) {
    r.ax = 0;
    r.bx = 0x0001;
    r.dx = BytePair(call.model.dpmi->major, call.model.dpmi->minor);
  }
  return r;
}

Regs FourDos(const ServiceCall& call, Regs r) {
  if (call.model.four_dos && r.BH() == 0) {
    r.ax = 0x44DD;
    r.bx = BytePair(call.model.four_dos->minor, call.model.four_dos->major);
  }
  return r;
}

// MSCDEX answers by changing the word on the caller's stack.
Regs Mscdex(const ServiceCall& call, Regs r) {
  if (call.model.mscdex && r.stack_word == 0xDADA) {
    r.SetAL(0xFF);
    r.stack_word = 0xADAD;
  }
  return r;
}

// The drive check (CX = drive, 0 is A:) answers wherever CD-ROM drives are
// known.
Regs CdromDrive(const ServiceCall& call, Regs r) {
  const PcModel& m = call.model;
  if (m.mscdex || std::any_of(m.drives.begin(), m.drives.end(),
                              [](const PcModel::Drive& d) { return d.kind == Kind::kCdrom; })) {
    const PcModel::Drive* drive = call.FindDrive(r.cx + 1);
    r.bx = 0xADAD;
    r.ax = drive != nullptr && drive->kind == Kind::kCdrom ? 0x5AD8 : 0x0000;
  }
  return r;
}

Regs MscdexVersion(const ServiceCall& call, Regs r) {
  if (call.model.mscdex) r.bx = BytePair(call.model.mscdex->major, call.model.mscdex->minor);
  return r;
}

Regs NetwareShell(const ServiceCall& call, Regs r) {
  if (call.model.netware_shell && r.bx == 0x0001 && r.cx == 0x4E65 && r.dx == 0x7457) {
    r.cx = 0x8000;
  }
  return r;
}

// The functions by AX; `resident` names the program that must be resident
// for the function to answer at all (null: the service decides).
struct MultiplexFunction {
  std::uint16_t ax;
  const char* resident;
  Service service;
};
constexpr MultiplexFunction kMultiplexFunctions[] = {
    {0x1A00, "ANSI.SYS", AlFf},
    {0xB700, "APPEND", AlFf},
    {0x0600, "ASSIGN", AlFf},
    {0xAD00, "DISPLAY.SYS", AlFf},
    {0x4800, "DOSKEY", AlFf},
    {0x0800, "DRIVER.SYS", AlFf},
    {0xB000, "GRAFTABL", AlFf},
    {0xAD80, "KEYB", AlFf},
    {0x1400, "NLSFUNC", AlFf},
    {0x0100, "PRINT", AlFf},
    {0x1000, "SHARE", AlFf},
    {0x1B00, "XMS2EMS", AlFf},
    {0x2700, "TASKMAX", AlFf},
    {0x7A00, "IPX", AlFf},
    {0x1900, "SHELLB", AlFf},
    {0xBC00, "EGA.SYS", EgaSys},
    {0x1500, "GRAPHICS", AxFfff},  // GRAPHICS answers both of its checks
    {0xAC00, "GRAPHICS", AxFfff},
    {0x4680, nullptr, DosShell},
    {0x4B02, "DOSSHELL", TaskSwitcher},
    {0x4A10, "SMARTDRV", SmartDrive},
    {0xFE00, "NCACHE", Ncache},
    {0xDF00, "HYPERDISK", HyperDisk},
    {0x4A11, "DBLSPACE", DoubleSpace},
    {0xC300, "SPACEMANAGER", SpaceManager},
    {0x160A, nullptr, WindowsVersion},
    {0x1600, nullptr, WindowsEnhanced},
    {0x4300, nullptr, XmsInstalled},
    {0x4310, nullptr, XmsEntryPoint},
    {0x1687, nullptr, Dpmi},
    {0xD44D, nullptr, FourDos},
    {0x1100, nullptr, Mscdex},
    {0x150B, nullptr, CdromDrive},
    {0x150C, nullptr, MscdexVersion},
    {0x7AFF, nullptr, NetwareShell},
};

}  // namespace

Regs Int2FMultiplex(const ServiceCall& call, Regs r) {
  if (!call.model.multiplex) return r;  // the vector is not set
  for (const MultiplexFunction& f : kMultiplexFunctions) {
    if (f.ax != r.ax) continue;
    if (f.resident != nullptr && !call.Resident(f.resident)) return r;
    return f.service(call, r);
  }
  return r;
}

}  // namespace vk::model
