// The mouse screen: driver, type, version, buttons and interrupt line.
#include <array>

#include "console/console.hpp"
#include "sysinfo/info_screen.hpp"
#include "sysinfo/probes/system_probes.hpp"
#include "sysinfo/screens.hpp"
#include "sysinfo/tables.hpp"

namespace vk {

namespace {

constexpr std::array<BodyRow, 5> kBody{{
    {10, "║                       Mouse Installed   :                                    ║"},
    {11, "║                       Mouse Type        :                                    ║"},
    {12, "║                       Driver Version    :                                    ║"},
    {13, "║                       Number of Buttons :                                    ║"},
    {14, "║                       Mouse IRQ         :                                    ║"},
}};

constexpr InfoLayout kLayout{InfoTitle::kCommon, InfoTab::kMouse, kBody};
constexpr int kColumn = 45;
constexpr int kPs2 = 4;

}  // namespace

void MouseScreen(Console& console, Machine& machine) {
  SystemProbes probes(machine);
  DrawInfoFrame(console, kLayout);

  const int buttons = probes.MouseButtons();  // resets the driver
  if (buttons != 0) {
    PutText(console, 10, kColumn, "yes", kAnswerColour);
    SetPageColour(console, kValueColour);
    int type = 0, irq = 0;
    probes.MouseTypeIrq(type, irq);
    PutText(console, 11, kColumn, MouseTypeName(type));
    if (type == kPs2) {
      PutText(console, 14, kColumn, "PS/2 Port");
    } else {
      PutNumber(console, 14, kColumn - 1, irq);
    }
    int major = 0, minor = 0;
    probes.MouseDriverVersion(major, minor);
    PutText(console, 12, kColumn, FormatVersion(major, minor));
    PutNumber(console, 13, kColumn - 1, buttons);
  } else {
    PutText(console, 10, kColumn, "no", kAnswerColour);
    SetPageColour(console, kValueColour);
  }
  WaitInfoKey(console);
}

}  // namespace vk
