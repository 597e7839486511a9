#pragma once

// A Machine that answers every call the probes make from a PcModel, as that
// PC's firmware, operating system and drivers would.

#include <cstdint>
#include <unordered_map>

#include "machine/pc_model.hpp"
#include "sysinfo/probes/machine.hpp"

namespace vk {

class ModelMachine : public Machine {
 public:
  explicit ModelMachine(PcModel model);

  Regs Int86(std::uint8_t vector, const Regs& in, CallBuffers buffers = {}) override;
  Regs AbsoluteDiskRead(const Regs& in, std::span<std::uint8_t> buffer) override;
  Regs XmsCall(FarAddress entry, const Regs& in) override;
  std::uint8_t Peek(std::uint16_t segment, std::uint16_t offset) override;
  void Poke(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) override;
  std::uint8_t In(std::uint16_t port) override;
  void Out(std::uint16_t port, std::uint8_t value) override;
  bool SetInterruptsEnabled(bool enabled) override;
  std::uint16_t ReadFlags() override { return flags_; }
  std::uint16_t LoadFlags(std::uint16_t value) override;
  std::uint32_t ReadEflags() override { return eflags_; }
  std::uint32_t LoadEflags(std::uint32_t value) override;
  bool ShiftLeftCarry(std::uint16_t value, std::uint8_t count) override;
  bool MulZeroFlag(std::uint8_t al) override;
  std::uint16_t InitAndStoreControlWord(std::uint16_t word) override;
  bool InfinitiesCompareEqual() override;
  std::uint32_t ProgramFreeBytes() override { return model_.program_free_bytes; }

  const PcModel& Model() const { return model_; }
  // Replaces the description, as when the PC it describes has changed;
  // memory written by callers is kept.
  void SetModel(PcModel model);

 private:
  void BuildMemory();
  void PutByte(std::uint32_t linear, std::uint8_t value) { memory_[linear & 0xFFFFF] = value; }
  void PutWord(std::uint32_t linear, std::uint16_t value);

  PcModel model_;
  std::unordered_map<std::uint32_t, std::uint8_t> memory_;
  std::uint8_t cmos_index_ = 0;
  std::uint16_t flags_ = 0x0202;
  std::uint32_t eflags_ = 0x0202;
  bool interrupts_ = true;
  bool retrace_ = false;
  unsigned tick_reads_ = 0;
};

}  // namespace vk
