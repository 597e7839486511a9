#pragma once

// The machine of this host: every answer derived from what the host reports
// (processor, memory, mounted drives, input devices), kept within the ranges
// the probes expect. What the host cannot tell is reported absent.

#include <chrono>
#include <optional>
#include <string>

#include "platform/machine/drive_map.hpp"
#include "platform/machine/model_machine.hpp"

namespace vk {

struct HostMachineOptions {
  // The version and OEM number the built-in command layer reports as its
  // operating system. FDh names no maker.
  Version dos{6, 22};
  std::uint8_t oem = 0xFD;
};

// From the text of /proc/bus/input/devices: the first pointing device as a
// mouse driver would report it.
std::optional<PcModel::Mouse> MouseIn(const std::string& input_devices);

// The translated geometry (255 heads, 63 sectors per track) of a disk of
// `sectors` 512-byte sectors. The cylinders stop at 32767, the most the
// geometry probe's 16-bit signed count holds.
PcModel::Geometry TranslatedGeometry(std::uint64_t sectors);

// The description of this host as a PC, read now.
PcModel DescribeHost(const HostMachineOptions& options = {});
// The same from a given drive map (the rest read from the host).
PcModel DescribeHost(const DriveMap& drives, const HostMachineOptions& options = {});

class HostMachine : public ModelMachine {
 public:
  explicit HostMachine(HostMachineOptions options = {});

  Regs Int86(std::uint8_t vector, const Regs& in, CallBuffers buffers = {}) override;

 private:
  // Host facts are read again when they are older than a second, so each
  // visit of a screen sees current values.
  void RefreshIfStale();

  HostMachineOptions options_;
  std::chrono::steady_clock::time_point read_at_;
};

}  // namespace vk
