// The hardware screen: BIOS identification, processor, coprocessor, ports,
// keyboard and the BIOS feature flags.
#include <array>

#include "console/console.hpp"
#include "sysinfo/info_screen.hpp"
#include "sysinfo/probes/system_probes.hpp"
#include "sysinfo/screens.hpp"
#include "sysinfo/tables.hpp"

namespace vk {

namespace {

constexpr std::array<BodyRow, 8> kBody{{
    {9, "║  BIOS Category     :                                                         ║"},
    {10, "║  BIOS I.D.         :                    DMA Channel 3 used            :      ║"},
    {11, "║  BIOS Date         :                    2nd 8259 installed            :      ║"},
    {12, "║  Processor         :                    Real Time Clock installed     :      ║"},
    {13, "║  Math Co-processor :                    Keyboard Int. (INT 15/AH=4F)  :      ║"},
    {14, "║  Serial Ports      :                    Wait for External Event       :      ║"},
    {15, "║  Parallel Ports    :                    Extended BIOS allocated       :      ║"},
    {16, "║  Keyboard Type     :                    Micro Channel Bus             :      ║"},
}};

constexpr InfoLayout kLayout{InfoTitle::kHardware, InfoTab::kHardware, kBody};

}  // namespace

void HardwareScreen(Console& console, Machine& machine) {
  SystemProbes probes(machine);
  DrawInfoFrame(console, kLayout);

  int model = 0, submodel = 0, revision = 0;
  probes.BiosModelBytes(model, submodel, revision);
  PutText(console, 9, 24, MachineName(model, submodel));
  PutText(console, 10, 24, HexByte(model) + " " + HexByte(submodel) + " " + HexByte(revision));
  PutBytes(console, 11, 24, probes.BiosDate());
  const int processor = probes.ProcessorType();
  PutText(console, 12, 24, ProcessorName(processor));
  PutText(console, 13, 24, CoprocessorName(probes.CoprocessorType(), processor));
  PutNumber(console, 14, 23, probes.SerialPortCount());
  PutNumber(console, 15, 23, probes.ParallelPortCount());
  PutText(console, 16, 24, probes.KeyboardType() != 0 ? "Enhanced Keyboard" : "Standard Keyboard");

  FeatureFlags flags;
  if (probes.BiosFeatureFlags(flags) == 0) {
    SetPageColour(console, kAnswerColour);
    const std::array<int, 7> answers{flags.dma3_used,           flags.second_pic,
                                     flags.real_time_clock,     flags.keyboard_intercept,
                                     flags.wait_external_event, flags.extended_bios_area,
                                     flags.micro_channel};
    for (std::size_t i = 0; i < answers.size(); ++i) {
      PutText(console, 10 + static_cast<int>(i), 75, YesNo(answers[i] != 0));
    }
  }
  WaitInfoKey(console);
}

}  // namespace vk
