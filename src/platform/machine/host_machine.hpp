#pragma once

// The machine of this host: every answer derived from what the host reports
// (processor, memory, mounted drives, input devices), kept within the ranges
// the probes expect. What the host cannot tell is reported absent.

#include <chrono>
#include <optional>
#include <string>

#include "machine/model_machine.hpp"
#include "platform/machine/drive_map.hpp"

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

// The model machine of a host description, described anew when a service
// call finds the description older than a second, so each visit of a screen
// sees current values.
class HostMachine : public Machine {
 public:
  explicit HostMachine(HostMachineOptions options = {});

  Regs Int86(std::uint8_t vector, const Regs& in, CallBuffers buffers = {}) override;
  Regs AbsoluteDiskRead(const Regs& in, std::span<std::uint8_t> buffer) override {
    return machine_.AbsoluteDiskRead(in, buffer);
  }
  Regs XmsCall(FarAddress entry, const Regs& in) override { return machine_.XmsCall(entry, in); }
  std::uint8_t Peek(std::uint16_t segment, std::uint16_t offset) override {
    return machine_.Peek(segment, offset);
  }
  void Poke(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) override {
    machine_.Poke(segment, offset, value);
  }
  std::uint8_t In(std::uint16_t port) override { return machine_.In(port); }
  void Out(std::uint16_t port, std::uint8_t value) override { machine_.Out(port, value); }
  bool SetInterruptsEnabled(bool enabled) override {
    return machine_.SetInterruptsEnabled(enabled);
  }
  std::uint16_t ReadFlags() override { return machine_.ReadFlags(); }
  std::uint16_t LoadFlags(std::uint16_t value) override { return machine_.LoadFlags(value); }
  std::uint32_t ReadEflags() override { return machine_.ReadEflags(); }
  std::uint32_t LoadEflags(std::uint32_t value) override { return machine_.LoadEflags(value); }
  bool ShiftLeftCarry(std::uint16_t value, std::uint8_t count) override {
    return machine_.ShiftLeftCarry(value, count);
  }
  bool MulZeroFlag(std::uint8_t al) override { return machine_.MulZeroFlag(al); }
  std::uint16_t InitAndStoreControlWord(std::uint16_t word) override {
    return machine_.InitAndStoreControlWord(word);
  }
  bool InfinitiesCompareEqual() override { return machine_.InfinitiesCompareEqual(); }
  std::uint32_t ProgramFreeBytes() override { return machine_.ProgramFreeBytes(); }

  const PcModel& Model() const { return machine_.Model(); }

 private:
  void RefreshIfStale();

  HostMachineOptions options_;
  ModelMachine machine_;
  std::chrono::steady_clock::time_point read_at_;
};

}  // namespace vk
