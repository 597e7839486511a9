// The operating-system screen: version and maker, 4DOS, load position, and
// the installation checks of the system's own drivers and utilities.
#include <array>

#include "console/console.hpp"
#include "sysinfo/info_screen.hpp"
#include "sysinfo/probes/system_probes.hpp"
#include "sysinfo/screens.hpp"
#include "sysinfo/tables.hpp"

namespace vk {

namespace {

constexpr std::array<BodyRow, 15> kBody{{
    {7, "║                                                ANSI.SYS installed     :      ║"},
    {8, "║  DOS Version    :                              APPEND.EXE installed   :      ║"},
    {9, "║  DOS OEM Number :                              ASSIGN.COM installed   :      ║"},
    {10, "║  DOS Loaded     :                              DISPLAY.SYS installed  :      ║"},
    {11, "║                                                DOSKEY.COM installed   :      ║"},
    {12, "║                                                DRIVER.SYS installed   :      ║"},
    {13, "║                                                EGA.SYS installed      :      ║"},
    {14, "║                                                GRAFTABL.COM installed :      ║"},
    {15, "║                                                GRAPHICS.COM installed :      ║"},
    {16, "║                                                KEYB.COM installed     :      ║"},
    {17, "║                                                NLSFUNC.EXE installed  :      ║"},
    {18, "║                                                PRINT.COM installed    :      ║"},
    {19, "║                                                SHARE.EXE installed    :      ║"},
    {20, "║                                                SHELLB.COM installed   :      ║"},
    {21, "║                                                XMS2EMS.SYS installed  :      ║"},
}};

constexpr InfoLayout kLayout{InfoTitle::kCommon, InfoTab::kDos, kBody};

// The yes/no column, rows 7 to 21 in order.
constexpr std::array<InstallRow, 15> kChecks{
    InstallRow::kAnsiSys,  InstallRow::kAppend,    InstallRow::kAssign,  InstallRow::kDisplaySys,
    InstallRow::kDoskey,   InstallRow::kDriverSys, InstallRow::kEgaSys,  InstallRow::kGraftabl,
    InstallRow::kGraphics, InstallRow::kKeyb,      InstallRow::kNlsfunc, InstallRow::kPrint,
    InstallRow::kShare,    InstallRow::kShellb,    InstallRow::kXms2Ems};

std::string VersionNotes(SystemProbes& probes, int major, int oem, int drdos) {
  std::string notes;
  if (major == 6 && oem == 0) notes += "(IBM DOS 6.1)";
  if (drdos != 0) notes += DrDosNote(drdos);
  int four_major = 0, four_minor = 0;
  if (probes.FourDosVersion(four_major, four_minor) == 1) {
    notes += "(4DOS " + FormatVersion(four_major, four_minor) + ")";
  }
  return notes;
}

}  // namespace

void DosScreen(Console& console, Machine& machine) {
  SystemProbes probes(machine);
  DrawInfoFrame(console, kLayout);

  int major = 0, minor = 0;
  probes.DosVersion(major, minor);
  const int oem = probes.DosOemNumber();
  const int drdos = probes.DrDosCode();

  PutText(console, 8, 21, FormatVersion(major, minor));
  PutText(console, 8, 26, VersionNotes(probes, major, oem, drdos));
  PutText(console, 9, 21, HexByte(oem) + "h");
  if (drdos == 0) PutText(console, 9, 26, OemName(oem));

  SetPageColour(console, kAnswerColour);
  const bool may_be_high = major > 4 || drdos > 0x65;
  PutText(console, 10, 21, may_be_high && probes.DosInHighMemory() == 1 ? "High" : "Low");
  for (std::size_t i = 0; i < kChecks.size(); ++i) {
    PutText(console, 7 + static_cast<int>(i), 75, YesNo(probes.InstallCheck(kChecks[i]) == 1));
  }
  WaitInfoKey(console);
}

}  // namespace vk
