#pragma once

// The firmware, operating-system and driver services the probes ask, at
// register level, as on a PC in real mode. The probes are written against this
// interface only; the platform layer answers it from the host or from a
// profile of a classic PC.

#include <cstdint>
#include <span>

namespace vk {

// The 16-bit registers of a service call. A handler returns the registers as
// it leaves them; what it does not touch comes back as the caller set it.
struct Regs {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
  std::uint16_t si = 0, di = 0, ds = 0, es = 0;
  bool carry = false;
  bool zero = false;
  // The word on top of the caller's stack across the call (a few installation
  // checks answer by changing it).
  std::uint16_t stack_word = 0;

  std::uint8_t AL() const { return ax & 0xFF; }
  std::uint8_t AH() const { return ax >> 8; }
  std::uint8_t BL() const { return bx & 0xFF; }
  std::uint8_t BH() const { return bx >> 8; }
  std::uint8_t CL() const { return cx & 0xFF; }
  std::uint8_t CH() const { return cx >> 8; }
  std::uint8_t DL() const { return dx & 0xFF; }
  std::uint8_t DH() const { return dx >> 8; }
  void SetAL(std::uint8_t v) { ax = static_cast<std::uint16_t>((ax & 0xFF00) | v); }
  void SetAH(std::uint8_t v) { ax = static_cast<std::uint16_t>((ax & 0x00FF) | (v << 8)); }
  void SetBL(std::uint8_t v) { bx = static_cast<std::uint16_t>((bx & 0xFF00) | v); }
  void SetBH(std::uint8_t v) { bx = static_cast<std::uint16_t>((bx & 0x00FF) | (v << 8)); }
  void SetCL(std::uint8_t v) { cx = static_cast<std::uint16_t>((cx & 0xFF00) | v); }
  void SetCH(std::uint8_t v) { cx = static_cast<std::uint16_t>((cx & 0x00FF) | (v << 8)); }
  void SetDL(std::uint8_t v) { dx = static_cast<std::uint16_t>((dx & 0xFF00) | v); }
  void SetDH(std::uint8_t v) { dx = static_cast<std::uint16_t>((dx & 0x00FF) | (v << 8)); }
};

// A caller's buffers for calls that take one: `ds` is the buffer DS points at
// (with DX, SI or BX), `es` the one ES:DI points at. The segment and offset
// registers of such a call carry no meaning; the handler reads and writes the
// spans. Empty spans for calls without buffers.
struct CallBuffers {
  std::span<std::uint8_t> ds;
  std::span<std::uint8_t> es;
};

struct FarAddress {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
  bool IsNull() const { return segment == 0 && offset == 0; }
};

class Machine {
 public:
  virtual ~Machine() = default;

  // Software interrupt `vector` with the given registers.
  virtual Regs Int86(std::uint8_t vector, const Regs& in, CallBuffers buffers = {}) = 0;
  // INT 25h, absolute disk read, into `buffer` (DS:BX); the flags the call
  // leaves on the stack are already removed.
  virtual Regs AbsoluteDiskRead(const Regs& in, std::span<std::uint8_t> buffer) = 0;
  // A far call to the XMS driver's entry point with AH the function number.
  virtual Regs XmsCall(FarAddress entry, const Regs& in) = 0;

  // Memory bytes at segment:offset, and I/O ports.
  virtual std::uint8_t Peek(std::uint16_t segment, std::uint16_t offset) = 0;
  virtual void Poke(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) = 0;
  virtual std::uint8_t In(std::uint16_t port) = 0;
  virtual void Out(std::uint16_t port, std::uint8_t value) = 0;
  // Sets the interrupt flag (STI/CLI); returns whether it was set before.
  virtual bool SetInterruptsEnabled(bool enabled) = 0;

  // Processor behaviour, as the processor tests ask it.
  virtual std::uint16_t ReadFlags() = 0;
  // POPF `value`, then PUSHF: what reads back.
  virtual std::uint16_t LoadFlags(std::uint16_t value) = 0;
  virtual std::uint32_t ReadEflags() = 0;
  // POPFD `value`, then PUSHFD: what reads back.
  virtual std::uint32_t LoadEflags(std::uint32_t value) = 0;
  // SHL of `value` by CL = `count`: the carry flag afterwards.
  virtual bool ShiftLeftCarry(std::uint16_t value, std::uint8_t count) = 0;
  // XOR AX,AX (zero flag set), MOV AL,`al`, MUL AL: the zero flag afterwards.
  virtual bool MulZeroFlag(std::uint8_t al) = 0;

  // Coprocessor behaviour: FNINIT, then FNSTCW into a word holding `word`;
  // returns the word afterwards (unchanged when no coprocessor answers).
  virtual std::uint16_t InitAndStoreControlWord(std::uint16_t word) = 0;
  // 1/0 gives an infinity; FCOMPP of it with its negated copy: equal?
  virtual bool InfinitiesCompareEqual() = 0;

  // Bytes of conventional memory the program can still allocate for itself.
  virtual std::uint32_t ProgramFreeBytes() = 0;
};

// The little-endian word at segment:offset.
inline std::uint16_t PeekWord(Machine& m, std::uint16_t segment, std::uint16_t offset) {
  return static_cast<std::uint16_t>(m.Peek(segment, offset) |
                                    (m.Peek(segment, static_cast<std::uint16_t>(offset + 1)) << 8));
}

}  // namespace vk
