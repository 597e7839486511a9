// The memory screen: conventional, extended, XMS and EMS memory, DPMI, VCPI
// and the '386 memory manager.
#include <array>
#include <cstdio>

#include "console/console.hpp"
#include "sysinfo/info_screen.hpp"
#include "sysinfo/probes/system_probes.hpp"
#include "sysinfo/screens.hpp"
#include "sysinfo/tables.hpp"

namespace vk {

namespace {

constexpr std::array<BodyRow, 12> kBody{{
    {8, "║  Total Conventional Memory :               Total EMS Memory    :             ║"},
    {9, "║  Free Conventional Memory  :               Free EMS Memory     :             ║"},
    {10, "║                                            EMS Version         :             ║"},
    {11, "║  Total Extended Memory     :               EMS Address Page    :             ║"},
    {12, "║  Free Extended Memory      :               Handles in Use      :             ║"},
    {14, "║  Available XMS Memory      :               DPMI Installed      :             ║"},
    {15, "║  Largest XMS Memory Block  :               DPMI Version        :             ║"},
    {16, "║  XMS Version               :                                                 ║"},
    {17, "║  XMS Driver                :               VCPI Installed      :             ║"},
    {18, "║  A20 Address Line          :               VCPI Version        :             ║"},
    {19, "║  High Memory Area          :                                                 ║"},
    {21, "║  '386 Extended Memory Manager :                                              ║"},
}};

constexpr InfoLayout kLayout{InfoTitle::kCommon, InfoTab::kMemory, kBody};
constexpr int kLeft = 32;
constexpr int kRight = 68;

void ShowXms(Console& console, SystemProbes& probes) {
  std::int32_t total_kb = 0, largest_kb = 0;
  if (probes.XmsFreeMemory(total_kb, largest_kb) == 0) {
    PutText(console, 14, kLeft, FormatKB(total_kb));
    PutText(console, 15, kLeft, FormatKB(largest_kb));
  }
  int major = 0, minor = 0, revision_major = 0, revision_minor = 0;
  if (probes.XmsVersion(major, minor, revision_major, revision_minor) == 0) {
    PutText(console, 16, kLeft, FormatVersion(major, minor));
    PutText(console, 17, kLeft, FormatVersion(revision_major, revision_minor));
  }
  int hma = 0, a20 = 0;
  if (probes.XmsHmaA20(hma, a20) == 0) {
    SetPageColour(console, kAnswerColour);
    PutText(console, 18, kLeft, a20 != 0 ? "Enabled" : "Not Enabled");
    PutText(console, 19, kLeft, hma != 0 ? "Available" : "Not Available");
    SetPageColour(console, kValueColour);
  }
}

void ShowEms(Console& console, SystemProbes& probes) {
  if (probes.EmsPresent() == 0) {
    PutText(console, 8, kRight, "0K");
    PutText(console, 9, kRight, "0K");
    return;
  }
  int total_pages = 0, free_pages = 0;
  if (probes.EmsPages(total_pages, free_pages) == 0) {
    PutText(console, 8, kRight, FormatKB(std::int64_t{total_pages} * 16));
    PutText(console, 9, kRight, FormatKB(std::int64_t{free_pages} * 16));
  }
  int major = 0, minor = 0;
  if (probes.EmsVersion(major, minor) == 0)
    PutText(console, 10, kRight, FormatVersion(major, minor));
  int handles = 0, frame = 0;
  if (probes.EmsFrameHandles(handles, frame) == 0) {
    char segment[8];
    std::snprintf(segment, sizeof segment, "%X", static_cast<unsigned>(frame & 0xFFFF));
    PutText(console, 11, kRight, segment);
    PutNumber(console, 12, kRight - 1, handles);
  }
}

}  // namespace

void MemoryScreen(Console& console, Machine& machine) {
  SystemProbes probes(machine);
  DrawInfoFrame(console, kLayout);

  PutText(console, 8, kLeft, FormatKB(probes.ConventionalMemoryKB()));
  const std::int64_t free_kb = RoundHalfEven(probes.ProgramFreeMemory(), 1024);
  PutText(console, 9, kLeft, FormatKB(static_cast<std::int16_t>(free_kb)));

  const int processor = probes.ProcessorType();
  if (processor > 3) {
    PutText(console, 11, kLeft, FormatKB(probes.CmosExtendedMemoryKB()));
    PutText(console, 12, kLeft, FormatKB(probes.FreeExtendedMemoryKB()));
    if (probes.XmsPresent() == 1) ShowXms(console, probes);
  }
  ShowEms(console, probes);

  if (processor > 3 && probes.DpmiPresent() == 1) {
    PutText(console, 14, kRight, "yes", kAnswerColour);
    SetPageColour(console, kValueColour);
    int major = 0, minor = 0;
    if (probes.DpmiVersion(major, minor) == 0) {
      PutText(console, 15, kRight, FormatVersion(major, minor));
    }
  } else {
    PutText(console, 14, kRight, "no", kAnswerColour);
  }

  SetPageColour(console, kValueColour);
  int manager = 0;
  if (processor > 4 && probes.XmsPresent() == 1) {
    manager = probes.MemoryManagerId();
    PutText(console, 21, 35, MemoryManagerName(manager));
  }
  if (manager > 0 && probes.VcpiPresent() == 1) {
    PutText(console, 17, kRight, "yes", kAnswerColour);
    SetPageColour(console, kValueColour);
    int major = 0, minor = 0;
    probes.VcpiVersion(major, minor);
    PutText(console, 18, kRight, FormatVersion(major, minor));
  } else {
    PutText(console, 17, kRight, "no", kAnswerColour);
    SetPageColour(console, kValueColour);
  }
  WaitInfoKey(console);
}

}  // namespace vk
