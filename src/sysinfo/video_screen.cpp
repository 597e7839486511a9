// The video screen: adapter, display type and VESA support.
#include <array>

#include "console/console.hpp"
#include "sysinfo/info_screen.hpp"
#include "sysinfo/probes/system_probes.hpp"
#include "sysinfo/screens.hpp"
#include "sysinfo/tables.hpp"

namespace vk {

namespace {

constexpr std::array<BodyRow, 5> kBody{{
    {10, "║               Video Adapter Type     :                                       ║"},
    {11, "║               Display Type           :                                       ║"},
    {14, "║               VESA Support Installed :                                       ║"},
    {15, "║               VESA Version           :                                       ║"},
    {16, "║               Video Memory           :                                       ║"},
}};

constexpr InfoLayout kLayout{InfoTitle::kVideo, InfoTab::kVideo, kBody};
constexpr int kColumn = 42;

}  // namespace

void VideoScreen(Console& console, Machine& machine) {
  SystemProbes probes(machine);
  DrawInfoFrame(console, kLayout);

  const int adapter = probes.VideoAdapter();
  PutText(console, 10, kColumn, VideoAdapterName(adapter));
  if (adapter > 4) {
    PutText(console, 11, kColumn, probes.DisplayIsMono() != 0 ? "Monochrome" : "Color");
  }
  int major = 0, minor = 0;
  std::int32_t memory_kb = 0;
  if (adapter == 6 && probes.VesaInfo(major, minor, memory_kb) == 1) {
    PutText(console, 14, kColumn, "yes", kAnswerColour);
    SetPageColour(console, kValueColour);
    PutText(console, 15, kColumn, Trimmed(major) + "." + Trimmed(minor));
    PutText(console, 16, kColumn, FormatKB(memory_kb));
  } else {
    PutText(console, 14, kColumn, "no", kAnswerColour);
  }
  WaitInfoKey(console);
}

}  // namespace vk
