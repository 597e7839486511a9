// Probes of the machine itself: BIOS identification and configuration, the
// processor and coprocessor, ports, keyboard, and every kind of memory.
#include <array>

#include "sysinfo/probes/system_probes.hpp"

namespace vk {

namespace {

constexpr std::uint16_t kBiosDataSegment = 0x0040;

}  // namespace

int BcdByte(std::uint8_t b) {
  return 10 * (b >> 4) + (b & 0x0F);
}

VersionPair BcdPair(std::uint16_t word) {
  return {BcdByte(static_cast<std::uint8_t>(word >> 8)),
          BcdByte(static_cast<std::uint8_t>(word & 0xFF))};
}

Regs SystemProbes::Call(std::uint8_t vector, std::uint16_t ax, Regs in) {
  in.ax = ax;
  return m_.Int86(vector, in);
}

bool SystemProbes::MultiplexAvailable() {
  const Regs r = Dos(0x352F);
  return r.es != 0 || r.bx != 0;
}

// --- Firmware and equipment ---

void SystemProbes::BiosModelBytes(int& model, int& submodel, int& revision) {
  const Regs r = Call(0x15, 0xC000);
  if (r.carry) {
    model = m_.Peek(0xFFFF, 0x000E);
    submodel = 0;
    revision = 0;
    return;
  }
  model = m_.Peek(r.es, static_cast<std::uint16_t>(r.bx + 2));
  submodel = m_.Peek(r.es, static_cast<std::uint16_t>(r.bx + 3));
  revision = m_.Peek(r.es, static_cast<std::uint16_t>(r.bx + 4));
}

std::string SystemProbes::BiosDate() {
  std::string date(8, '#');
  for (std::uint16_t i = 0; i < 8; ++i) {
    date[i] = static_cast<char>(m_.Peek(0xFFFF, static_cast<std::uint16_t>(0x0005 + i)));
  }
  return date;
}

int SystemProbes::BiosFeatureFlags(FeatureFlags& flags) {
  const Regs r = Call(0x15, 0xC000);
  if (r.carry) return 1;
  const std::uint8_t f = m_.Peek(r.es, static_cast<std::uint16_t>(r.bx + 5));
  flags.dma3_used = f & 0x80 ? 255 : 0;
  flags.second_pic = (f >> 6) & 1;
  flags.real_time_clock = (f >> 5) & 1;
  flags.keyboard_intercept = (f >> 4) & 1;
  flags.wait_external_event = (f >> 3) & 1;
  flags.extended_bios_area = (f >> 2) & 1;
  flags.micro_channel = (f >> 1) & 1;
  return 0;
}

int SystemProbes::KeyboardType() {
  const Regs r = Call(0x15, 0xC000);
  if (r.carry) return 1;  // no configuration service: taken as enhanced
  const std::uint8_t f = m_.Peek(r.es, static_cast<std::uint16_t>(r.bx + 5));
  if ((f & 0x10) == 0) return 0;
  return (m_.Peek(kBiosDataSegment, 0x0096) >> 4) & 1;
}

int SystemProbes::SerialPortCount() {
  return (Call(0x11, 0).ax >> 9) & 7;
}

int SystemProbes::ParallelPortCount() {
  return (Call(0x11, 0).ax >> 14) & 3;
}

// --- Processor and coprocessor ---

namespace {

// Bits 12-15 of FLAGS cannot be cleared on the 8086 class.
bool Is8086Class(Machine& m) {
  return (m.LoadFlags(0x0000) & 0x8000) != 0;
}

int ClassifyProcessor(Machine& m) {
  if (Is8086Class(m)) {
    // A shift count masked to five bits shifts once and leaves the carry set.
    if (m.ShiftLeftCarry(0x8000, 0x21)) return 3;
    return m.MulZeroFlag(0x40) ? 1 : 2;
  }
  if ((m.LoadFlags(0x7000) & 0x7000) == 0) return 4;
  // The alignment-check flag (EFLAGS bit 18) toggles from the 80486 on. The
  // stack pointer is kept aligned by the machine, so the toggle cannot fault.
  constexpr std::uint32_t kAlignmentCheck = 0x40000;
  const std::uint32_t eflags = m.ReadEflags();
  const std::uint32_t toggled = m.LoadEflags(eflags ^ kAlignmentCheck);
  m.LoadEflags(eflags);
  return ((toggled ^ eflags) & kAlignmentCheck) != 0 ? 6 : 5;
}

}  // namespace

int SystemProbes::ProcessorType() {
  const std::uint16_t saved = m_.ReadFlags();
  const int type = ClassifyProcessor(m_);
  m_.LoadFlags(saved);
  return type;
}

int SystemProbes::CoprocessorType() {
  const std::uint16_t saved = m_.ReadFlags();
  const bool old_class = Is8086Class(m_);
  m_.LoadFlags(saved);
  const std::uint16_t control = m_.InitAndStoreControlWord(0x0000);
  if ((control >> 8) != 0x03) return 0;
  if (old_class) return 1;
  return m_.InfinitiesCompareEqual() ? 2 : 3;
}

// --- Memory sizes ---

int SystemProbes::ConventionalMemoryKB() {
  return Call(0x12, 0).ax;
}

std::int32_t SystemProbes::CmosExtendedMemoryKB() {
  if (Call(0x15, 0xC000).carry) return 0;  // not an AT-class BIOS
  // Masked, so no handler can reselect the CMOS index between write and read.
  const bool was_enabled = m_.SetInterruptsEnabled(false);
  m_.Out(0x70, 0x30);
  const std::uint8_t low = m_.In(0x71);
  m_.Out(0x70, 0x31);
  const std::uint8_t high = m_.In(0x71);
  m_.SetInterruptsEnabled(was_enabled);
  return high * 256 + low;
}

std::int32_t SystemProbes::FreeExtendedMemoryKB() {
  const Regs r = Call(0x15, 0x8800);
  return r.carry ? 0 : r.ax;
}

std::int32_t SystemProbes::ProgramFreeMemory() {
  return static_cast<std::int32_t>(m_.ProgramFreeBytes());
}

// --- XMS ---

int SystemProbes::XmsPresent() {
  if (!MultiplexAvailable()) return 0;
  return Multiplex(0x4300).AL() == 0x80 ? 1 : 0;
}

bool SystemProbes::XmsEntry(FarAddress& entry) {
  const Regs r = Multiplex(0x4310);
  if (r.ax == 0) return false;
  entry = {r.es, r.bx};
  return true;
}

int SystemProbes::XmsFreeMemory(std::int32_t& total_free_kb, std::int32_t& largest_block_kb) {
  FarAddress entry;
  if (!XmsEntry(entry)) {
    total_free_kb = 0;
    largest_block_kb = 0;
    return 1;
  }
  Regs in;
  in.ax = 0x0800;
  const Regs r = m_.XmsCall(entry, in);
  total_free_kb = r.dx;
  largest_block_kb = r.ax;
  return 0;
}

int SystemProbes::XmsVersion(int& major, int& minor, int& revision_major, int& revision_minor) {
  FarAddress entry;
  if (!XmsEntry(entry)) return 1;
  Regs in;
  in.ax = 0x0000;
  const Regs r = m_.XmsCall(entry, in);
  const VersionPair version = BcdPair(r.ax);
  const VersionPair revision = BcdPair(r.bx);
  major = version.major;
  minor = version.minor;
  revision_major = revision.major;
  revision_minor = revision.minor;
  return 0;
}

int SystemProbes::XmsHmaA20(int& hma_exists, int& a20_enabled) {
  FarAddress entry;
  if (!XmsEntry(entry)) {
    hma_exists = 0;
    a20_enabled = 0;
    return 1;
  }
  Regs in;
  in.ax = 0x0000;
  Regs r = m_.XmsCall(entry, in);
  r.ax = 0x0700;
  r = m_.XmsCall(entry, r);
  hma_exists = r.dx;
  a20_enabled = r.ax;
  return 0;
}

// --- EMS ---

int SystemProbes::EmsPresent() {
  static constexpr char kName[] = "EMMXXXX0";
  const Regs r = Dos(0x3567);
  for (std::uint16_t i = 0; i < 8; ++i) {
    if (m_.Peek(r.es, static_cast<std::uint16_t>(0x000A + i)) !=
        static_cast<std::uint8_t>(kName[i]))
      return 0;
  }
  return 1;
}

int SystemProbes::EmsPages(int& total_pages, int& free_pages) {
  const Regs r = Call(0x67, 0x4200);
  if (r.AH() != 0) return r.AH();
  total_pages = r.dx;
  free_pages = r.bx;
  return 0;
}

int SystemProbes::EmsVersion(int& major, int& minor) {
  const Regs r = Call(0x67, 0x4600);
  if (r.AH() != 0) return r.AH();
  major = r.AL() >> 4;
  minor = r.AL() & 0x0F;
  return 0;
}

int SystemProbes::EmsFrameHandles(int& handles, int& frame_segment) {
  const Regs active = Call(0x67, 0x4B00);
  const Regs frame = Call(0x67, 0x4100);
  if (active.AH() != 0) return active.AH();
  if (frame.AH() != 0) return frame.AH();
  handles = active.bx;
  frame_segment = frame.bx;
  return 0;
}

// --- DPMI, VCPI, the '386 memory manager ---

int SystemProbes::DpmiPresent() {
  if (!MultiplexAvailable()) return 0;
  return Multiplex(0x1687).ax == 0 ? 1 : 0;
}

int SystemProbes::DpmiVersion(int& major, int& minor) {
  const Regs r = Multiplex(0x1687);
  if (r.ax != 0) return 1;
  major = r.DH();
  minor = r.DL();
  return 0;
}

int SystemProbes::VcpiPresent() {
  return Call(0x67, 0xDE00).AH() == 0 ? 1 : 0;
}

void SystemProbes::VcpiVersion(int& major, int& minor) {
  const Regs r = Call(0x67, 0xDE00);
  major = r.BH();
  minor = r.BL();
}

int SystemProbes::MemoryManagerId() {
  // Virtual DMA Services announce themselves in bit 5 of 0040:007B; INT 4Bh is
  // not issued without them.
  if ((m_.Peek(kBiosDataSegment, 0x007B) & 0x20) == 0) return 0;
  Regs in;
  in.dx = 0;
  const Regs r = Call(0x4B, 0x8102, in);
  if (r.carry) return 0;
  struct Product {
    std::uint16_t number;
    int code;
  };
  static constexpr std::array<Product, 8> kProducts{{{0x0000, 1},
                                                     {0x0001, 2},
                                                     {0x0003, 3},
                                                     {0x0EDC, 4},
                                                     {0x4560, 5},
                                                     {0x4D43, 6},
                                                     {0x5145, 7},
                                                     {0x524D, 8}}};
  for (const Product& p : kProducts) {
    if (p.number == r.bx) return p.code;
  }
  return 0;
}

}  // namespace vk
