#pragma once

// The services of the model machine, one function per interrupt (each a
// table of its functions where it has many), and the layout of the PC they
// point callers at. Used only by the model machine's own units.

#include <cstdint>
#include <span>

#include "machine/pc_model.hpp"
#include "sysinfo/probes/machine.hpp"

namespace vk::model {

// Where this PC keeps what the probes are pointed at.
inline constexpr std::uint16_t kRomSegment = 0xF000;
inline constexpr std::uint16_t kConfigTableOffset = 0xE6F5;
inline constexpr std::uint16_t kEmsDriverSegment = 0x1F00;
inline constexpr FarAddress kMultiplexVector{0x0070, 0x0100};
inline constexpr FarAddress kMouseVector{0xC800, 0x0010};
inline constexpr FarAddress kNetBiosVector{0xDC00, 0x0000};
inline constexpr FarAddress kEmsVector{kEmsDriverSegment, 0x0100};
inline constexpr FarAddress kListOfLists{0x0116, 0x0026};
inline constexpr FarAddress kStackerArea{0xD400, 0x0100};
inline constexpr std::uint16_t kStackerFlagOffset = 0x3E;
inline constexpr FarAddress kXmsEntry{0xC900, 0x0010};
inline constexpr FarAddress kTaskSwitcher{0x2000, 0x0000};

inline constexpr std::uint16_t kInvalidFunction = 0x0001;
inline constexpr std::uint16_t kInvalidDrive = 0x000F;

inline std::uint32_t Linear(std::uint16_t segment, std::uint16_t offset) {
  return ((static_cast<std::uint32_t>(segment) << 4) + offset) & 0xFFFFF;
}
inline std::uint8_t Bcd(int n) {
  return static_cast<std::uint8_t>(((n / 10 % 10) << 4) | (n % 10));
}
inline std::uint16_t BcdWord(Version v) {
  return static_cast<std::uint16_t>((Bcd(v.major) << 8) | Bcd(v.minor));
}
inline std::uint16_t BytePair(int high, int low) {
  return static_cast<std::uint16_t>(((high & 0xFF) << 8) | (low & 0xFF));
}
inline void SetFar(Regs& r, FarAddress at) {
  r.es = at.segment;
  r.bx = at.offset;
}
// A little-endian word into a caller's buffer; nothing when it does not fit.
inline void PutWordIn(std::span<std::uint8_t> buffer, std::size_t at, std::uint16_t value) {
  if (at + 1 >= buffer.size()) return;
  buffer[at] = value & 0xFF;
  buffer[at + 1] = value >> 8;
}
// The same, high byte first, as NetWare's replies hold their counts.
inline void PutWordHighFirst(std::span<std::uint8_t> buffer, std::size_t at, int value) {
  if (at + 1 >= buffer.size()) return;
  buffer[at] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
  buffer[at + 1] = static_cast<std::uint8_t>(value & 0xFF);
}
// The carry set and the error code in AX.
inline Regs Fail(Regs r, std::uint16_t error) {
  r.carry = true;
  r.ax = error;
  return r;
}

// What a service sees of one call: the PC's description, the caller's
// buffers, and the machine, whose memory a few services write.
struct ServiceCall {
  const PcModel& model;
  Machine& machine;
  CallBuffers buffers;

  bool Resident(const char* name) const { return model.resident.contains(name); }
  // 1-based (1 is A:), 0 the current drive; null when the PC has no such drive.
  const PcModel::Drive* FindDrive(int number) const;
};

// A service: the registers as the call leaves them, from those it was given.
using Service = Regs (*)(const ServiceCall& call, Regs r);

Regs Int10Video(const ServiceCall& call, Regs r);
Regs Int11Equipment(const ServiceCall& call, Regs r);
Regs Int12MemorySize(const ServiceCall& call, Regs r);
Regs Int13Disk(const ServiceCall& call, Regs r);
Regs Int15System(const ServiceCall& call, Regs r);
Regs Int16Keyboard(const ServiceCall& call, Regs r);
Regs Int21Dos(const ServiceCall& call, Regs r);
Regs Int2FMultiplex(const ServiceCall& call, Regs r);
Regs Int33Mouse(const ServiceCall& call, Regs r);
Regs Int4BVirtualDma(const ServiceCall& call, Regs r);
Regs Int67Ems(const ServiceCall& call, Regs r);

}  // namespace vk::model
