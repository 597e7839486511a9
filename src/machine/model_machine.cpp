#include "machine/model_machine.hpp"

#include "machine/model_services.hpp"

namespace vk {

using namespace model;

namespace {

// The services by interrupt vector; every other interrupt leaves the
// registers as they were, with the carry clear.
struct Interrupt {
  std::uint8_t vector;
  Service service;
};
constexpr Interrupt kInterrupts[] = {
    {0x10, Int10Video},  {0x11, Int11Equipment},  {0x12, Int12MemorySize}, {0x13, Int13Disk},
    {0x15, Int15System}, {0x16, Int16Keyboard},   {0x21, Int21Dos},        {0x2F, Int2FMultiplex},
    {0x33, Int33Mouse},  {0x4B, Int4BVirtualDma}, {0x67, Int67Ems},
};

}  // namespace

const PcModel::Drive* ServiceCall::FindDrive(int number) const {
  const char letter = number == 0 ? model.current_drive : static_cast<char>('A' + number - 1);
  for (const PcModel::Drive& d : model.drives) {
    if (d.letter == letter) return &d;
  }
  return nullptr;
}

ModelMachine::ModelMachine(PcModel model) : model_(std::move(model)) {
  BuildMemory();
}

void ModelMachine::SetModel(PcModel model) {
  model_ = std::move(model);
  BuildMemory();
}

void ModelMachine::PutWord(std::uint32_t linear, std::uint16_t value) {
  PutByte(linear, value & 0xFF);
  PutByte(linear + 1, value >> 8);
}

void ModelMachine::BuildMemory() {
  for (std::size_t i = 0; i < model_.bios_date.size() && i < 8; ++i) {
    PutByte(Linear(kRomSegment, static_cast<std::uint16_t>(0xFFF5 + i)),
            static_cast<std::uint8_t>(model_.bios_date[i]));
  }
  PutByte(Linear(kRomSegment, 0xFFFE), model_.rom_model);
  if (model_.config) {
    const std::uint32_t table = Linear(kRomSegment, kConfigTableOffset);
    PutWord(table, 8);
    PutByte(table + 2, model_.config->model);
    PutByte(table + 3, model_.config->submodel);
    PutByte(table + 4, model_.config->revision);
    PutByte(table + 5, model_.config->feature1);
  }
  PutWord(Linear(0x0040, 0x0063), model_.crt_port);
  PutByte(Linear(0x0040, 0x0096), model_.keyboard_flags3);
  PutByte(Linear(0x0040, 0x007B), model_.vds ? 0x20 : 0x00);
  if (model_.ems) {
    const char* name = "EMMXXXX0";
    for (std::uint16_t i = 0; i < 8; ++i) {
      PutByte(Linear(kEmsDriverSegment, static_cast<std::uint16_t>(0x0A + i)),
              static_cast<std::uint8_t>(name[i]));
    }
  }
  PutWord(Linear(kListOfLists.segment, kListOfLists.offset + 0x14),
          model_.dos_high ? 0xFFFF : 0x0000);
  if (model_.stacker) {
    PutWord(Linear(kStackerArea.segment, kStackerArea.offset), 0xA55A);
    PutByte(Linear(kStackerArea.segment, kStackerArea.offset + kStackerFlagOffset), 0xFF);
  }
  for (const auto& [linear, value] : model_.memory) PutByte(linear, value);
}

// --- Memory, ports, flags ---

std::uint8_t ModelMachine::Peek(std::uint16_t segment, std::uint16_t offset) {
  const std::uint32_t at = Linear(segment, offset);
  if (at == Linear(0x0040, 0x006C)) {
    // The timer tick count, moving on as the machine is watched.
    return static_cast<std::uint8_t>(++tick_reads_ / 16);
  }
  const auto it = memory_.find(at);
  return it == memory_.end() ? 0 : it->second;
}

void ModelMachine::Poke(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
  PutByte(Linear(segment, offset), value);
}

std::uint8_t ModelMachine::In(std::uint16_t port) {
  if (port == 0x71) {
    const auto it = model_.cmos.find(cmos_index_);
    return it == model_.cmos.end() ? 0 : it->second;
  }
  if (port == model_.crt_port + 6) {
    if (model_.hercules) retrace_ = !retrace_;
    return retrace_ ? 0x80 : 0x00;
  }
  return 0xFF;
}

void ModelMachine::Out(std::uint16_t port, std::uint8_t value) {
  if (port == 0x70) cmos_index_ = value & 0x7F;
}

bool ModelMachine::SetInterruptsEnabled(bool enabled) {
  const bool was = interrupts_;
  interrupts_ = enabled;
  return was;
}

std::uint16_t ModelMachine::LoadFlags(std::uint16_t value) {
  if (model_.processor <= 3) {
    flags_ = value | 0xF000;  // the 8086 class keeps bits 12-15 set
  } else if (model_.processor == 4) {
    flags_ = value & 0x0FFF;  // the 80286 in real mode keeps them clear
  } else {
    flags_ = value & 0x7FFF;
  }
  return flags_;
}

std::uint32_t ModelMachine::LoadEflags(std::uint32_t value) {
  constexpr std::uint32_t kAlignmentCheck = 0x40000;
  if (model_.processor < 6) value = (value & ~kAlignmentCheck) | (eflags_ & kAlignmentCheck);
  eflags_ = value;
  return eflags_;
}

bool ModelMachine::ShiftLeftCarry(std::uint16_t value, std::uint8_t count) {
  // The 8088 and the V20 shift by the full count; later processors mask it
  // to five bits.
  const unsigned shifts = model_.processor >= 3 ? (count & 0x1F) : count;
  if (shifts == 0) return false;
  if (shifts > 16) return false;
  return ((static_cast<std::uint32_t>(value) << (shifts - 1)) & 0x8000) != 0;
}

bool ModelMachine::MulZeroFlag(std::uint8_t al) {
  // The V20 leaves the zero flag as it was (set); the 8088 clears it for a
  // nonzero product.
  if (model_.processor == 1) return true;
  return al * al == 0;
}

std::uint16_t ModelMachine::InitAndStoreControlWord(std::uint16_t word) {
  return model_.coprocessor == 0 ? word : 0x037F;
}

bool ModelMachine::InfinitiesCompareEqual() {
  return model_.coprocessor == 1 || model_.coprocessor == 2;  // projective infinity
}

// --- Service calls ---

Regs ModelMachine::Int86(std::uint8_t vector, const Regs& in, CallBuffers buffers) {
  Regs r = in;
  r.carry = false;
  for (const Interrupt& i : kInterrupts) {
    if (i.vector == vector) return i.service({model_, *this, buffers}, r);
  }
  return r;
}

Regs ModelMachine::AbsoluteDiskRead(const Regs& in, std::span<std::uint8_t> buffer) {
  Regs r = in;
  if (in.ax == 0xCDCD && model_.stacker && buffer.size() >= 8) {
    PutWordIn(buffer, 0, 0xCDCD);
    PutWordIn(buffer, 2, 0x0001);
    PutWordIn(buffer, 4, kStackerArea.offset);
    PutWordIn(buffer, 6, kStackerArea.segment);
    r.carry = false;
    return r;
  }
  return Fail(r, 0x0201);  // drive not ready
}

Regs ModelMachine::XmsCall(FarAddress entry, const Regs& in) {
  Regs r = in;
  if (!model_.xms || entry.segment != kXmsEntry.segment || entry.offset != kXmsEntry.offset) {
    r.ax = 0;
    r.SetBL(0x80);  // function not implemented
    return r;
  }
  const PcModel::Xms& xms = *model_.xms;
  switch (r.AH()) {
    case 0x00:
      r.ax = BcdWord(xms.version);
      r.bx = BcdWord(xms.revision);
      r.dx = xms.hma ? 1 : 0;
      return r;
    case 0x07:
      r.ax = xms.a20 ? 1 : 0;
      r.SetBL(0);
      return r;
    case 0x08:
      r.ax = xms.largest_kb;
      r.dx = xms.free_kb;
      r.SetBL(0);
      return r;
    default:
      r.ax = 0;
      r.SetBL(0x80);
      return r;
  }
}

}  // namespace vk
