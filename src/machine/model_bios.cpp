// The firmware's services of the model machine: video, equipment, memory
// size, disk, system and keyboard.
#include <algorithm>
#include <cstring>

#include "machine/model_services.hpp"

namespace vk::model {

Regs Int10Video(const ServiceCall& call, Regs r) {
  const PcModel& m = call.model;
  if (r.ax == 0x1A00) {
    if (!m.display_code) return r;
    r.SetAL(0x1A);
    r.bx = *m.display_code;
  } else if (r.AH() == 0x12 && r.BL() == 0x10) {
    if (!m.ega_service) return r;
    r.SetBH(m.ega_mono ? 1 : 0);
    r.SetBL(0x03);  // 256K of video memory
  } else if (r.ax == 0x4F00 && m.vesa) {
    std::span<std::uint8_t> block = call.buffers.es;
    if (block.size() >= 0x14) {
      std::memcpy(block.data(), "VESA", 4);
      block[0x04] = static_cast<std::uint8_t>(m.vesa->version.minor);
      block[0x05] = static_cast<std::uint8_t>(m.vesa->version.major);
      PutWordIn(block, 0x12, m.vesa->memory_blocks);
    }
    r.ax = 0x004F;
  }
  return r;
}

Regs Int11Equipment(const ServiceCall& call, Regs r) {
  r.ax = call.model.equipment;
  return r;
}

Regs Int12MemorySize(const ServiceCall& call, Regs r) {
  r.ax = call.model.conventional_kb;
  return r;
}

Regs Int13Disk(const ServiceCall& call, Regs r) {
  const PcModel& m = call.model;
  if (r.AH() != 0x08) return r;
  if (!m.floppy_service) return Fail(r, 0x0100);
  const auto count = static_cast<std::uint8_t>(std::min<std::size_t>(m.floppies.size(), 2));
  const std::uint8_t drive = r.DL();
  r.ax = 0;
  r.bx = drive < count ? m.floppies[drive] : 0;
  r.SetDL(count);
  return r;
}

Regs Int15System(const ServiceCall& call, Regs r) {
  const PcModel& m = call.model;
  if (r.AH() == 0xC0) {
    if (!m.config) return Fail(r, 0x8600);
    r.ax = 0;
    SetFar(r, {kRomSegment, kConfigTableOffset});
  } else if (r.AH() == 0x88) {
    if (!m.int15_extended_kb) return Fail(r, 0x8600);
    r.ax = *m.int15_extended_kb;
  }
  return r;
}

Regs Int16Keyboard(const ServiceCall& call, Regs r) {
  if (r.ax == 0xFF80 && call.Resident("CPTASK")) r.cx = 0x5555;
  if (r.ax == 0xFFA5 && r.cx == 0x1111 && call.Resident("PC-CACHE")) r.cx = 0x0000;
  return r;
}

}  // namespace vk::model
