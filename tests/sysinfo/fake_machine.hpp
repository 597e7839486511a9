#pragma once

// A machine for the probe tests: each service answers only as a test sets it
// up; everything else comes back unchanged. Calls are recorded.

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "sysinfo/probes/machine.hpp"

namespace vk::test {

class FakeMachine : public Machine {
 public:
  using Handler = std::function<void(Regs&, CallBuffers)>;

  // Answers INT `vector` when AX equals `ax`.
  FakeMachine& On(std::uint8_t vector, std::uint16_t ax, Handler handler) {
    handlers_[{vector, ax}] = std::move(handler);
    return *this;
  }
  // Answers INT `vector` for every AL when AH equals `ah`.
  FakeMachine& OnAh(std::uint8_t vector, std::uint8_t ah, Handler handler) {
    ah_handlers_[{vector, ah}] = std::move(handler);
    return *this;
  }
  // INT 21h AX=352Fh answers a non-null multiplex vector.
  FakeMachine& WithMultiplex() {
    return On(0x21, 0x352F, [](Regs& r, CallBuffers) {
      r.es = 0x0070;
      r.bx = 0x0100;
    });
  }
  FakeMachine& WithDos(int major, int minor, int oem = 0xFF) {
    return On(0x21, 0x3000, [=](Regs& r, CallBuffers) {
      r.ax = static_cast<std::uint16_t>((minor << 8) | major);
      r.SetBH(static_cast<std::uint8_t>(oem));
    });
  }
  void SetByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
    memory[Linear(segment, offset)] = value;
  }

  int CallsTo(std::uint8_t vector) const {
    int n = 0;
    for (const auto& c : calls) n += c.first == vector ? 1 : 0;
    return n;
  }

  Regs Int86(std::uint8_t vector, const Regs& in, CallBuffers buffers = {}) override {
    calls.emplace_back(vector, in.ax);
    Regs r = in;
    r.carry = false;
    if (auto it = handlers_.find({vector, in.ax}); it != handlers_.end()) {
      it->second(r, buffers);
    } else if (auto ah = ah_handlers_.find({vector, in.AH()}); ah != ah_handlers_.end()) {
      ah->second(r, buffers);
    }
    return r;
  }
  Regs AbsoluteDiskRead(const Regs& in, std::span<std::uint8_t> buffer) override {
    Regs r = in;
    if (disk_read) disk_read(r, buffer);
    return r;
  }
  Regs XmsCall(FarAddress entry, const Regs& in) override {
    xms_entries.push_back(entry);
    Regs r = in;
    if (xms) xms(r);
    return r;
  }
  std::uint8_t Peek(std::uint16_t segment, std::uint16_t offset) override {
    if (Linear(segment, offset) == Linear(0x40, 0x6C))
      return static_cast<std::uint8_t>(++ticks_ / 8);
    auto it = memory.find(Linear(segment, offset));
    return it == memory.end() ? 0 : it->second;
  }
  void Poke(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) override {
    memory[Linear(segment, offset)] = value;
  }
  std::uint8_t In(std::uint16_t port) override {
    if (port == 0x71) return cmos[cmos_index_];
    if (port_toggles.count(port) != 0) {
      port_toggles[port] ^= 0x80;
      return port_toggles[port];
    }
    return 0;
  }
  void Out(std::uint16_t port, std::uint8_t value) override {
    if (port == 0x70) {
      cmos_index_ = value;
      interrupts_seen_at_select.push_back(interrupts);
    }
  }
  bool SetInterruptsEnabled(bool enabled) override { return std::exchange(interrupts, enabled); }

  std::uint16_t ReadFlags() override { return flags; }
  std::uint16_t LoadFlags(std::uint16_t value) override {
    flags = static_cast<std::uint16_t>((value | flags_stuck_set) & ~flags_stuck_clear);
    return flags;
  }
  std::uint32_t ReadEflags() override { return eflags; }
  std::uint32_t LoadEflags(std::uint32_t value) override {
    if (!alignment_flag_toggles) value = (value & ~0x40000u) | (eflags & 0x40000u);
    eflags = value;
    return eflags;
  }
  bool ShiftLeftCarry(std::uint16_t, std::uint8_t) override { return shift_leaves_carry; }
  bool MulZeroFlag(std::uint8_t) override { return mul_keeps_zero; }
  std::uint16_t InitAndStoreControlWord(std::uint16_t word) override { return fpu ? 0x037F : word; }
  bool InfinitiesCompareEqual() override { return projective_infinity; }
  std::uint32_t ProgramFreeBytes() override { return program_free; }

  // Processor and coprocessor behaviour (an 80486 with its coprocessor by default).
  std::uint16_t flags = 0x0202;
  std::uint16_t flags_stuck_set = 0, flags_stuck_clear = 0x8000;
  std::uint32_t eflags = 0x0202;
  bool alignment_flag_toggles = true;
  bool shift_leaves_carry = true;
  bool mul_keeps_zero = false;
  bool fpu = true;
  bool projective_infinity = false;
  std::uint32_t program_free = 0;

  std::map<std::uint32_t, std::uint8_t> memory;
  std::map<std::uint8_t, std::uint8_t> cmos;
  std::map<std::uint16_t, std::uint8_t> port_toggles;  // ports whose bit 7 toggles on each read
  bool interrupts = true;
  std::vector<bool> interrupts_seen_at_select;
  std::function<void(Regs&, std::span<std::uint8_t>)> disk_read;
  std::function<void(Regs&)> xms;
  std::vector<FarAddress> xms_entries;
  std::vector<std::pair<std::uint8_t, std::uint16_t>> calls;

 private:
  static std::uint32_t Linear(std::uint16_t segment, std::uint16_t offset) {
    return ((static_cast<std::uint32_t>(segment) << 4) + offset) & 0xFFFFF;
  }
  std::map<std::pair<std::uint8_t, std::uint16_t>, Handler> handlers_;
  std::map<std::pair<std::uint8_t, std::uint8_t>, Handler> ah_handlers_;
  std::uint8_t cmos_index_ = 0;
  unsigned ticks_ = 0;
};

}  // namespace vk::test
