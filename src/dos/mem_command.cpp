// MEM: how the machine's memory is used, from the figures its firmware and
// drivers report (the same probes the memory information screen asks), with
// /C the share below 1 MB, /D the memory drivers and /P the programs and
// drivers reported as loaded.

#include <array>

#include "dos/session.hpp"
#include "dos/text_format.hpp"
#include "dos/utility_commands.hpp"
#include "dos/utility_kit.hpp"
#include "sysinfo/info_screen.hpp"
#include "sysinfo/probes/system_probes.hpp"
#include "sysinfo/tables.hpp"

namespace vk::dos {

namespace {

struct Resident {
  InstallRow row;
  std::string_view name;
  bool driver;
};

constexpr std::array<Resident, 17> kResident{{
    {InstallRow::kAnsiSys, "ANSI.SYS", true},
    {InstallRow::kDisplaySys, "DISPLAY.SYS", true},
    {InstallRow::kDriverSys, "DRIVER.SYS", true},
    {InstallRow::kEgaSys, "EGA.SYS", true},
    {InstallRow::kXms2Ems, "XMS2EMS.SYS", true},
    {InstallRow::kSmartDrive, "SMARTDRV", true},
    {InstallRow::kDoubleSpace, "DBLSPACE", true},
    {InstallRow::kAppend, "APPEND", false},
    {InstallRow::kAssign, "ASSIGN", false},
    {InstallRow::kDoskey, "DOSKEY", false},
    {InstallRow::kGraftabl, "GRAFTABL", false},
    {InstallRow::kGraphics, "GRAPHICS", false},
    {InstallRow::kKeyb, "KEYB", false},
    {InstallRow::kNlsfunc, "NLSFUNC", false},
    {InstallRow::kPrint, "PRINT", false},
    {InstallRow::kShare, "SHARE", false},
    {InstallRow::kDosShell, "DOSSHELL", false},
}};

struct Figures {
  std::int64_t conventional_kb = 0, free_bytes = 0, free_kb = 0;
  bool extended = false, xms = false;
  std::int64_t extended_kb = 0, extended_free_kb = 0;
  bool ems = false;
  std::int64_t ems_kb = 0, ems_free_kb = 0;
  bool dos_high = false, hma = false, a20 = false;
};

Figures Gather(SystemProbes& probes) {
  Figures f;
  f.conventional_kb = probes.ConventionalMemoryKB();
  f.free_bytes = std::clamp<std::int64_t>(probes.ProgramFreeMemory(), 0, f.conventional_kb * 1024);
  f.free_kb = RoundHalfEven(f.free_bytes, 1024);
  if (probes.ProcessorType() > 3) {  // an AT or later: extended memory
    f.extended_kb = probes.CmosExtendedMemoryKB();
    f.extended = f.extended_kb > 0;
    f.xms = probes.XmsPresent() == 1;
    std::int32_t total = 0, largest = 0;
    if (f.xms && probes.XmsFreeMemory(total, largest) == 0) {
      f.extended_free_kb = total;
    } else {
      f.extended_free_kb = probes.FreeExtendedMemoryKB();
    }
    f.extended_free_kb = std::clamp<std::int64_t>(f.extended_free_kb, 0, f.extended_kb);
    int hma = 0, a20 = 0;
    if (f.xms && probes.XmsHmaA20(hma, a20) == 0) {
      f.hma = hma != 0;
      f.a20 = a20 != 0;
    }
  }
  int total_pages = 0, free_pages = 0;
  if (probes.EmsPresent() == 1 && probes.EmsPages(total_pages, free_pages) == 0) {
    f.ems = true;
    f.ems_kb = std::int64_t{total_pages} * 16;
    f.ems_free_kb = std::int64_t{free_pages} * 16;
  }
  f.dos_high = probes.DosInHighMemory() == 1;
  return f;
}

std::string Kb(std::int64_t kb) {
  return Thousands(static_cast<std::uint64_t>(std::max<std::int64_t>(kb, 0))) + "K";
}

std::string Row(std::string_view label, const std::string& total, const std::string& used,
                const std::string& free) {
  return LeftAligned(label, 16) + "  " + RightAligned(total, 7) + "   " + RightAligned(used, 7) +
         "   " + RightAligned(free, 7);
}

// "Largest executable program size    552K (564,736 bytes)".
std::string Sized(std::string_view label, std::int64_t kb, std::int64_t bytes) {
  return LeftAligned(label, 32) + RightAligned(Kb(kb), 7) + " (" +
         Thousands(static_cast<std::uint64_t>(std::max<std::int64_t>(bytes, 0))) + " bytes)";
}

void Summary(Output& out, const Figures& f) {
  const std::string dashes = Row(std::string(16, '-'), "-------", "-------", "-------");
  out.Line();
  out.Line(LeftAligned("Memory Type", 16) + "  " + RightAligned("Total", 7) + " = " +
           RightAligned("Used", 7) + " + " + RightAligned("Free", 7));
  out.Line(dashes);
  const std::int64_t used = f.conventional_kb - f.free_kb;
  out.Line(Row("Conventional", Kb(f.conventional_kb), Kb(used), Kb(f.free_kb)));
  std::int64_t total = f.conventional_kb, all_free = f.free_kb;
  if (f.extended) {
    out.Line(Row(f.xms ? "Extended (XMS)" : "Extended", Kb(f.extended_kb),
                 Kb(f.extended_kb - f.extended_free_kb), Kb(f.extended_free_kb)));
    total += f.extended_kb;
    all_free += f.extended_free_kb;
  }
  out.Line(dashes);
  out.Line(Row("Total memory", Kb(total), Kb(total - all_free), Kb(all_free)));
  out.Line();
  out.Line(Row("Total under 1 MB", Kb(f.conventional_kb), Kb(used), Kb(f.free_kb)));
  out.Line();
  if (f.ems) {
    out.Line(Sized("Total Expanded (EMS)", f.ems_kb, f.ems_kb * 1024));
    out.Line(Sized("Free Expanded (EMS)", f.ems_free_kb, f.ems_free_kb * 1024));
    out.Line();
  }
  out.Line(Sized("Largest executable program size", f.free_kb, f.free_bytes));
  if (f.dos_high) {
    out.Line("DOS is resident in the high memory area.");
  } else if (f.hma) {
    out.Line("The high memory area is available.");
  }
}

std::vector<const Resident*> Loaded(SystemProbes& probes) {
  std::vector<const Resident*> loaded;
  if (!probes.MultiplexAvailable()) return loaded;
  for (const Resident& resident : kResident) {
    if (probes.InstallCheck(resident.row) == 1) loaded.push_back(&resident);
  }
  return loaded;
}

void Classify(Output& out, SystemProbes& probes, const Figures& f) {
  const auto row = [](std::string_view name, std::int64_t bytes) {
    return "  " + LeftAligned(name, 8) + "  " +
           RightAligned(Thousands(static_cast<std::uint64_t>(bytes)), 11) + "  (" +
           Kb(RoundHalfEven(bytes, 1024)) + ")";
  };
  out.Line();
  out.Line("Modules using memory below 1 MB:");
  out.Line();
  out.Line("  Name             Total");
  out.Line("  --------  ----------------");
  out.Line(row("SYSTEM", f.conventional_kb * 1024 - f.free_bytes));
  out.Line(row("Free", f.free_bytes));
  std::string names;
  for (const Resident* resident : Loaded(probes)) names += " " + std::string(resident->name);
  if (!names.empty()) {
    out.Line();
    out.Line("SYSTEM holds DOS and the resident programs reported:" + names);
  }
}

void Programs(Output& out, SystemProbes& probes, const Figures& f) {
  out.Line();
  out.Line("Programs and drivers reported in memory:");
  out.Line();
  out.Line("  Name          Kind");
  out.Line("  ------------  -------");
  if (f.xms) out.Line("  HIMEM         driver");
  if (f.ems) out.Line("  EMM           driver");
  for (const Resident* resident : Loaded(probes))
    out.Line("  " + LeftAligned(resident->name, 12) + "  " +
             (resident->driver ? "driver" : "program"));
  out.Line("  COMMAND       program");
}

void Drivers(Output& out, SystemProbes& probes, const Figures& f) {
  out.Line();
  out.Line("Memory drivers:");
  out.Line();
  int major = 0, minor = 0, revision_major = 0, revision_minor = 0;
  if (f.xms && probes.XmsVersion(major, minor, revision_major, revision_minor) == 0) {
    out.Line("  XMS version " + FormatVersion(major, minor) + ", driver " +
             FormatVersion(revision_major, revision_minor));
    out.Line(std::string("  High memory area ") + (f.hma ? "available" : "not available") +
             ", A20 line " + (f.a20 ? "enabled" : "not enabled"));
  } else if (!f.xms) {
    out.Line("  No XMS driver");
  }
  if (f.ems) {
    if (probes.EmsVersion(major, minor) == 0)
      out.Line("  EMS version " + std::to_string(major) + "." + std::to_string(minor));
    int handles = 0, frame = 0;
    if (probes.EmsFrameHandles(handles, frame) == 0) {
      char segment[8];
      std::snprintf(segment, sizeof segment, "%04X", static_cast<unsigned>(frame & 0xFFFF));
      out.Line(std::string("  EMS page frame at ") + segment + "h, " + std::to_string(handles) +
               " handles in use");
    }
  } else {
    out.Line("  No EMS driver");
  }
  if (probes.ProcessorType() > 3 && probes.DpmiPresent() == 1 &&
      probes.DpmiVersion(major, minor) == 0)
    out.Line("  DPMI host version " + FormatVersion(major, minor));
  if (probes.ProcessorType() > 4 && f.xms) {
    const int manager = probes.MemoryManagerId();
    if (manager > 0) {
      out.Line("  Memory manager: " + MemoryManagerName(manager));
      if (probes.VcpiPresent() == 1) {
        probes.VcpiVersion(major, minor);
        out.Line("  VCPI server version " + FormatVersion(major, minor));
      }
    }
  }
}

}  // namespace

void RunMem(Invocation& invocation) {
  if (!invocation.OnlySwitches({"C", "CLASSIFY", "D", "DEBUG", "P", "PROGRAM"})) return;
  if (invocation.session.machine == nullptr) {
    Say(invocation, UtilMsg::kNoMachine);
    return;
  }
  SystemProbes probes(*invocation.session.machine);
  const Figures figures = Gather(probes);
  Output& out = invocation.out;
  if (invocation.HasSwitch("C") || invocation.HasSwitch("CLASSIFY")) {
    Classify(out, probes, figures);
  } else if (invocation.HasSwitch("D") || invocation.HasSwitch("DEBUG")) {
    Drivers(out, probes, figures);
  } else if (invocation.HasSwitch("P") || invocation.HasSwitch("PROGRAM")) {
    Programs(out, probes, figures);
  }
  Summary(out, figures);
}

}  // namespace vk::dos
