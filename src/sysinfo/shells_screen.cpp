// The resident programs screen: multitaskers and task switchers, disk caches,
// disk compressors and the CD-ROM extensions.
#include <array>

#include "console/console.hpp"
#include "sysinfo/info_screen.hpp"
#include "sysinfo/probes/system_probes.hpp"
#include "sysinfo/screens.hpp"

namespace vk {

namespace {

constexpr std::array<BodyRow, 12> kBody{{
    {8, "║  Windows Resident   :                        Smartdrv Installed     :        ║"},
    {9, "║  Windows Version    :                        PC-Cache Installed     :        ║"},
    {10, "║  Windows Mode       :                        PC-Kwik Installed      :        ║"},
    {11, "║                                              Ncache Installed       :        ║"},
    {12, "║  DESQview Resident  :                        HyperDisk Installed    :        ║"},
    {13, "║  DESQview Version   :                                                        ║"},
    {14, "║                                              DoubleSpace Installed  :        ║"},
    {15, "║  DOS Shell Resident :                        Spacemanager Installed :        ║"},
    {16, "║  CPTask Resident    :                        Stacker Installed      :        ║"},
    {17, "║  Taskmax Resident   :                                                        ║"},
    {18, "║                                              MSCDEX Installed       :        ║"},
    {19, "║                                              MSCDEX Version         :        ║"},
}};

constexpr InfoLayout kLayout{InfoTitle::kCommon, InfoTab::kShells, kBody};
constexpr int kLeft = 25;
constexpr int kRight = 73;

struct CheckAt {
  int row;
  int column;
  InstallRow check;
};

constexpr std::array<CheckAt, 10> kChecks{{
    {15, kLeft, InstallRow::kDosShell},
    {16, kLeft, InstallRow::kCpTask},
    {17, kLeft, InstallRow::kTaskmax},
    {8, kRight, InstallRow::kSmartDrive},
    {9, kRight, InstallRow::kPcCache},
    {10, kRight, InstallRow::kPcKwik},
    {11, kRight, InstallRow::kNcache},
    {12, kRight, InstallRow::kHyperDisk},
    {14, kRight, InstallRow::kDoubleSpace},
    {15, kRight, InstallRow::kSpacemanager},
}};

void ShowWindows(Console& console, SystemProbes& probes) {
  int major = 0, minor = 0, mode = 0;
  if (probes.WindowsInfo(major, minor, mode) != 1) {
    PutText(console, 8, kLeft, "no");
    return;
  }
  PutText(console, 8, kLeft, "yes");
  SetPageColour(console, kValueColour);
  PutText(console, 9, kLeft, FormatVersion(major, minor));
  PutText(console, 10, kLeft, mode != 0 ? "Enhanced" : "Standard");
  SetPageColour(console, kAnswerColour);
}

void ShowDesqview(Console& console, SystemProbes& probes) {
  int major = 0, minor = 0;
  if (probes.DesqviewVersion(major, minor) != 1) {
    PutText(console, 12, kLeft, "no");
    return;
  }
  PutText(console, 12, kLeft, "yes");
  SetPageColour(console, kValueColour);
  PutText(console, 13, kLeft, FormatVersion(major, minor));
  SetPageColour(console, kAnswerColour);
}

void ShowMscdex(Console& console, SystemProbes& probes) {
  int major = 0, minor = 0;
  if (probes.MscdexVersion(major, minor) != 1) {
    PutText(console, 18, kRight, "no");
    return;
  }
  PutText(console, 18, kRight, "yes");
  SetPageColour(console, kValueColour);
  PutText(console, 19, kRight, FormatVersion(major, minor));
}

}  // namespace

void ShellsScreen(Console& console, Machine& machine) {
  SystemProbes probes(machine);
  DrawInfoFrame(console, kLayout);

  SetPageColour(console, kAnswerColour);
  ShowWindows(console, probes);
  ShowDesqview(console, probes);
  for (const CheckAt& c : kChecks) {
    PutText(console, c.row, c.column, YesNo(probes.InstallCheck(c.check) == 1));
  }
  PutText(console, 16, kRight, YesNo(probes.StackerPresent() == 1));
  ShowMscdex(console, probes);
  WaitInfoKey(console);
}

}  // namespace vk
