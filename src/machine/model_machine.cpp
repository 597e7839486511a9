#include "machine/model_machine.hpp"

#include <algorithm>
#include <cstring>

namespace vk {

namespace {

// Where this PC keeps what the probes are pointed at.
constexpr std::uint16_t kRomSegment = 0xF000;
constexpr std::uint16_t kConfigTableOffset = 0xE6F5;
constexpr std::uint16_t kEmsDriverSegment = 0x1F00;
constexpr FarAddress kMultiplexVector{0x0070, 0x0100};
constexpr FarAddress kMouseVector{0xC800, 0x0010};
constexpr FarAddress kNetBiosVector{0xDC00, 0x0000};
constexpr FarAddress kListOfLists{0x0116, 0x0026};
constexpr FarAddress kStackerArea{0xD400, 0x0100};
constexpr FarAddress kXmsEntry{0xC900, 0x0010};
constexpr FarAddress kTaskSwitcher{0x2000, 0x0000};
constexpr std::uint16_t kStackerFlagOffset = 0x3E;

std::uint32_t Linear(std::uint16_t segment, std::uint16_t offset) {
  return ((static_cast<std::uint32_t>(segment) << 4) + offset) & 0xFFFFF;
}

std::uint8_t Bcd(int n) {
  return static_cast<std::uint8_t>(((n / 10 % 10) << 4) | (n % 10));
}
std::uint16_t BcdWord(Version v) {
  return static_cast<std::uint16_t>((Bcd(v.major) << 8) | Bcd(v.minor));
}
std::uint16_t BytePair(int high, int low) {
  return static_cast<std::uint16_t>(((high & 0xFF) << 8) | (low & 0xFF));
}
void SetFar(Regs& r, FarAddress at) {
  r.es = at.segment;
  r.bx = at.offset;
}
void PutWordIn(std::span<std::uint8_t> buffer, std::size_t at, std::uint16_t value) {
  if (at + 1 >= buffer.size()) return;
  buffer[at] = value & 0xFF;
  buffer[at + 1] = value >> 8;
}
void PutWordHighFirst(std::span<std::uint8_t> buffer, std::size_t at, int value) {
  if (at + 1 >= buffer.size()) return;
  buffer[at] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
  buffer[at + 1] = static_cast<std::uint8_t>(value & 0xFF);
}
Regs Fail(Regs r, std::uint16_t error) {
  r.carry = true;
  r.ax = error;
  return r;
}

constexpr std::uint16_t kInvalidFunction = 0x0001;
constexpr std::uint16_t kInvalidDrive = 0x000F;

}  // namespace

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

const PcModel::Drive* ModelMachine::FindDrive(int number) const {
  const char letter = number == 0 ? model_.current_drive : static_cast<char>('A' + number - 1);
  for (const PcModel::Drive& d : model_.drives) {
    if (d.letter == letter) return &d;
  }
  return nullptr;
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
  switch (vector) {
    case 0x10:
      return Bios10(r, buffers);
    case 0x11:
      r.ax = model_.equipment;
      return r;
    case 0x12:
      r.ax = model_.conventional_kb;
      return r;
    case 0x13:
      return Bios13(r);
    case 0x15:
      return Bios15(r);
    case 0x16:
      return Bios16(r);
    case 0x21:
      return Dos21(r, buffers);
    case 0x2F:
      return model_.multiplex ? Multiplex2F(r) : r;
    case 0x33:
      return model_.mouse ? Mouse33(r) : r;
    case 0x4B:
      return Vds4B(r);
    case 0x67:
      return model_.ems ? Ems67(r) : r;
    default:
      return r;
  }
}

Regs ModelMachine::Bios10(Regs r, CallBuffers buffers) {
  if (r.ax == 0x1A00) {
    if (!model_.display_code) return r;
    r.SetAL(0x1A);
    r.bx = *model_.display_code;
  } else if (r.AH() == 0x12 && r.BL() == 0x10) {
    if (!model_.ega_service) return r;
    r.SetBH(model_.ega_mono ? 1 : 0);
    r.SetBL(0x03);  // 256K of video memory
  } else if (r.ax == 0x4F00 && model_.vesa) {
    std::span<std::uint8_t> block = buffers.es;
    if (block.size() >= 0x14) {
      std::memcpy(block.data(), "VESA", 4);
      block[0x04] = static_cast<std::uint8_t>(model_.vesa->version.minor);
      block[0x05] = static_cast<std::uint8_t>(model_.vesa->version.major);
      PutWordIn(block, 0x12, model_.vesa->memory_blocks);
    }
    r.ax = 0x004F;
  }
  return r;
}

Regs ModelMachine::Bios13(Regs r) {
  if (r.AH() != 0x08) return r;
  if (!model_.floppy_service) return Fail(r, 0x0100);
  const auto count = static_cast<std::uint8_t>(std::min<std::size_t>(model_.floppies.size(), 2));
  const std::uint8_t drive = r.DL();
  r.ax = 0;
  r.bx = drive < count ? model_.floppies[drive] : 0;
  r.SetDL(count);
  return r;
}

Regs ModelMachine::Bios15(Regs r) {
  if (r.AH() == 0xC0) {
    if (!model_.config) return Fail(r, 0x8600);
    r.ax = 0;
    SetFar(r, {kRomSegment, kConfigTableOffset});
  } else if (r.AH() == 0x88) {
    if (!model_.int15_extended_kb) return Fail(r, 0x8600);
    r.ax = *model_.int15_extended_kb;
  }
  return r;
}

Regs ModelMachine::Bios16(Regs r) {
  if (r.ax == 0xFF80 && Resident("CPTASK")) r.cx = 0x5555;
  if (r.ax == 0xFFA5 && r.cx == 0x1111 && Resident("PC-CACHE")) r.cx = 0x0000;
  return r;
}

Regs ModelMachine::Dos21(Regs r, CallBuffers buffers) {
  switch (r.AH()) {
    case 0x0E:
      r.SetAL(static_cast<std::uint8_t>(model_.last_drive));
      return r;
    case 0x19:
      r.SetAL(static_cast<std::uint8_t>(model_.current_drive - 'A'));
      return r;
    case 0x2B:
      if (r.cx == 0x4445 && r.dx == 0x5351 && model_.desqview_bx) {
        r.SetAL(0x00);
        r.bx = *model_.desqview_bx;
      } else if (r.cx == 0x4358 && Resident("PC-KWIK")) {
        r.SetAL(0x00);
      } else {
        r.SetAL(0xFF);  // a date the system refuses
      }
      return r;
    case 0x30:
      r.ax = BytePair(model_.dos.minor, model_.dos.major);
      r.SetBH(model_.oem);
      return r;
    case 0x33:
      if (r.AL() == 0x06 && model_.dos.major >= 5) {
        r.bx = BytePair(model_.dos.minor, model_.dos.major);
        r.dx = model_.dos_high ? 0x1000 : 0x0000;
      }
      return r;
    case 0x35: {
      FarAddress vector;
      switch (r.AL()) {
        case 0x2F:
          vector = model_.multiplex ? kMultiplexVector : FarAddress{};
          break;
        case 0x33:
          vector = model_.mouse ? kMouseVector : FarAddress{};
          break;
        case 0x5C:
          vector = model_.netbios ? kNetBiosVector : FarAddress{};
          break;
        case 0x67:
          vector = model_.ems ? FarAddress{kEmsDriverSegment, 0x0100} : FarAddress{};
          break;
        default:
          break;
      }
      SetFar(r, vector);
      return r;
    }
    case 0x36: {
      const PcModel::Drive* drive = FindDrive(r.DL());
      if (drive == nullptr || !drive->space) {
        r.ax = 0xFFFF;
        return r;
      }
      r.ax = drive->space->sectors_per_cluster;
      r.bx = drive->space->free_clusters;
      r.cx = drive->space->bytes_per_sector;
      r.dx = drive->space->total_clusters;
      return r;
    }
    case 0x3D: {
      const char* name = "SMARTAAR";
      const bool smartaar = buffers.ds.size() >= 8 && std::memcmp(buffers.ds.data(), name, 8) == 0;
      if (smartaar && Resident("SMARTDRV")) {
        r.ax = 0x0005;
        return r;
      }
      return Fail(r, 0x0002);  // file not found
    }
    case 0x3E:
      return r;
    case 0x44:
      return DosIoctl(r, buffers);
    case 0x52:
      r.es = kListOfLists.segment;
      r.bx = kListOfLists.offset;
      return r;
    case 0xDC:
      r.SetAL(model_.connection);
      return r;
    case 0xE3:
    case 0xEA:
      return Netware(r, buffers);
    default:
      return r;
  }
}

Regs ModelMachine::DosIoctl(Regs r, CallBuffers buffers) {
  if (r.AL() == 0x52) {  // the DR-DOS version question
    if (!model_.drdos) return Fail(r, kInvalidFunction);
    r.ax = *model_.drdos;
    return r;
  }
  const PcModel::Drive* drive = FindDrive(r.BL());
  if (drive == nullptr) return Fail(r, kInvalidDrive);
  using Kind = PcModel::DriveKind;
  const bool redirected = drive->kind == Kind::kCdrom || drive->kind == Kind::kRemote;
  switch (r.AL()) {
    case 0x08:
    case 0x0E:
      if (redirected) return Fail(r, kInvalidFunction);
      if (drive->kind == Kind::kStacker) {
        PutByte(Linear(kStackerArea.segment, kStackerArea.offset + kStackerFlagOffset),
                static_cast<std::uint8_t>(drive->letter - 'A'));
      }
      r.ax = r.AL() == 0x0E ? 0 : (drive->kind == Kind::kRemovable ? 0 : 1);
      return r;
    case 0x09:
      r.dx = redirected ? 0x1000 : 0x0000;
      return r;
    case 0x0D:
      if (r.cx != 0x0860 || !drive->geometry || redirected) return Fail(r, kInvalidFunction);
      PutWordIn(buffers.ds, 0x04, drive->geometry->cylinders);
      PutWordIn(buffers.ds, 0x14, drive->geometry->sectors);
      PutWordIn(buffers.ds, 0x16, drive->geometry->heads);
      return r;
    default:
      return Fail(r, kInvalidFunction);
  }
}

Regs ModelMachine::Netware(Regs r, CallBuffers buffers) {
  if (!model_.netware_shell) return r;
  if (r.AH() == 0xEA) {
    const PcModel::Shell& shell = *model_.netware_shell;
    r.bx = BytePair(shell.major, shell.minor);
    r.cx = BytePair(shell.memory, shell.revision);
    return r;
  }
  const std::span<std::uint8_t> request = buffers.ds;
  const std::span<std::uint8_t> reply = buffers.es;
  if (request.size() < 3) return r;
  if (request[2] == 0x11 && model_.server && reply.size() >= 0x40) {
    const PcModel::Server& s = *model_.server;
    std::fill(reply.begin() + 2, reply.end(), 0);
    for (std::size_t i = 0; i < s.name.size() && i < 47; ++i) {
      reply[2 + i] = static_cast<std::uint8_t>(s.name[i]);
    }
    reply[0x32] = static_cast<std::uint8_t>(s.version);
    reply[0x33] = static_cast<std::uint8_t>(s.subversion);
    PutWordHighFirst(reply, 0x34, s.connections_supported);
    PutWordHighFirst(reply, 0x36, s.connections_in_use);
    PutWordHighFirst(reply, 0x38, s.max_volumes);
    PutWordHighFirst(reply, 0x3D, s.peak_connections);
    r.SetAL(0x00);
  } else if (request[2] == 0x16 && request.size() >= 4 && model_.login &&
             request[3] == model_.connection && reply.size() >= 0x3F) {
    const PcModel::Login& t = *model_.login;
    const int fields[] = {t.year % 100, t.month, t.day, t.hour, t.minute, t.second, t.weekday};
    for (std::size_t i = 0; i < 7; ++i) reply[0x38 + i] = static_cast<std::uint8_t>(fields[i]);
    r.SetAL(0x00);
  } else {
    r.SetAL(0xFF);
  }
  return r;
}

Regs ModelMachine::Multiplex2F(Regs r) {
  struct Answer {
    std::uint16_t ax;
    const char* name;
  };
  // Installation checks answered with AL = FFh by the program named.
  static constexpr Answer kAlFf[] = {
      {0x1A00, "ANSI.SYS"}, {0xB700, "APPEND"},     {0x0600, "ASSIGN"},   {0xAD00, "DISPLAY.SYS"},
      {0x4800, "DOSKEY"},   {0x0800, "DRIVER.SYS"}, {0xB000, "GRAFTABL"}, {0xAD80, "KEYB"},
      {0x1400, "NLSFUNC"},  {0x0100, "PRINT"},      {0x1000, "SHARE"},    {0x1B00, "XMS2EMS"},
      {0x2700, "TASKMAX"},  {0x7A00, "IPX"},        {0x1900, "SHELLB"},
  };
  for (const Answer& a : kAlFf) {
    if (r.ax == a.ax && Resident(a.name)) {
      r.SetAL(0xFF);
      return r;
    }
  }
  using Kind = PcModel::DriveKind;
  switch (r.ax) {
    case 0xBC00:
      if (Resident("EGA.SYS")) {
        r.SetAL(0xFF);
        r.bx = 0x5456;
      }
      return r;
    case 0x1500:  // GRAPHICS answers both of its checks
    case 0xAC00:
      if (Resident("GRAPHICS")) r.ax = 0xFFFF;
      return r;
    case 0x4680:
      if (Resident("DOSSHELL") ||
          (model_.windows && model_.windows->version.major == 3 &&
           model_.windows->version.minor == 0 && !model_.windows->enhanced)) {
        r.ax = 0x0000;
      }
      return r;
    case 0x4B02:
      if (Resident("DOSSHELL")) {
        r.es = kTaskSwitcher.segment;
        r.di = kTaskSwitcher.offset;
        r.ax = 0;
      }
      return r;
    case 0x4A10:
      if (r.cx == 0xEBAB && Resident("SMARTDRV")) r.ax = 0xBABE;
      return r;
    case 0xFE00:
      if (r.di == 0x4E55 && r.si == 0x4346 && Resident("NCACHE")) r.SetAH(0x01);
      return r;
    case 0xDF00:
      if (r.bx == 0x4448 && Resident("HYPERDISK")) {
        r.SetAL(0xFF);
        r.cx = 0x5948;
      }
      return r;
    case 0x4A11:
      if (!Resident("DBLSPACE")) return r;
      if (r.bx == 0x0000) {
        r.ax = 0;
        r.bx = 0x444D;
      } else if (r.bx == 0x0001) {
        const PcModel::Drive* drive = FindDrive(r.DL() + 1);
        r.ax = 0;
        r.bx = drive != nullptr && drive->kind == Kind::kDoubleSpace ? 0x0082 : 0x0000;
      }
      return r;
    case 0xC300:
      if (Resident("SPACEMANAGER")) {
        r.SetAL(0xFF);
        r.bx = 0x6F73;
        r.cx = 0x6F68;
      }
      return r;
    case 0x160A:
      if (model_.windows &&
          (model_.windows->version.major > 3 ||
           (model_.windows->version.major == 3 && model_.windows->version.minor >= 10))) {
        r.ax = 0;
        r.bx = BytePair(model_.windows->version.major, model_.windows->version.minor);
        r.cx = model_.windows->enhanced ? 3 : 2;
      }
      return r;
    case 0x1600:
      if (model_.windows && model_.windows->enhanced) {
        if (model_.windows->version.major < 3) {
          r.SetAL(0x01);
        } else {
          r.ax = BytePair(model_.windows->version.minor, model_.windows->version.major);
        }
      }
      return r;
    case 0x4300:
      if (model_.xms) r.SetAL(0x80);
      return r;
    case 0x4310:
      if (model_.xms) SetFar(r, kXmsEntry);
      return r;
    case 0x1687:
      if (model_.dpmi) {
        r.ax = 0;
        r.bx = 0x0001;
        r.dx = BytePair(model_.dpmi->major, model_.dpmi->minor);
      }
      return r;
    case 0xD44D:
      if (model_.four_dos && r.BH() == 0) {
        r.ax = 0x44DD;
        r.bx = BytePair(model_.four_dos->minor, model_.four_dos->major);
      }
      return r;
    case 0x1100:
      if (model_.mscdex && r.stack_word == 0xDADA) {
        r.SetAL(0xFF);
        r.stack_word = 0xADAD;
      }
      return r;
    case 0x150B:
      // The drive check answers wherever CD-ROM drives are known.
      if (model_.mscdex ||
          std::any_of(model_.drives.begin(), model_.drives.end(),
                      [](const PcModel::Drive& d) { return d.kind == Kind::kCdrom; })) {
        const PcModel::Drive* drive = FindDrive(r.cx + 1);
        r.bx = 0xADAD;
        r.ax = drive != nullptr && drive->kind == Kind::kCdrom ? 0x5AD8 : 0x0000;
      }
      return r;
    case 0x150C:
      if (model_.mscdex) r.bx = BytePair(model_.mscdex->major, model_.mscdex->minor);
      return r;
    case 0x7AFF:
      if (model_.netware_shell && r.bx == 0x0001 && r.cx == 0x4E65 && r.dx == 0x7457) {
        r.cx = 0x8000;
      }
      return r;
    default:
      return r;
  }
}

Regs ModelMachine::Mouse33(Regs r) {
  const PcModel::Mouse& mouse = *model_.mouse;
  if (r.ax == 0x0000) {
    r.ax = 0xFFFF;
    r.bx = mouse.buttons;
  } else if (r.ax == 0x0024) {
    r.bx = BcdWord(mouse.version);
    r.cx = BytePair(mouse.type, mouse.irq);
  }
  return r;
}

Regs ModelMachine::Vds4B(Regs r) {
  if (r.ax != 0x8102) return r;
  if (!model_.vds) return Fail(r, r.ax);
  r.ax = 0x0100;  // VDS 1.0
  r.bx = *model_.vds;
  return r;
}

Regs ModelMachine::Ems67(Regs r) {
  const PcModel::Ems& ems = *model_.ems;
  switch (r.AH()) {
    case 0x41:
      r.ax = 0;
      r.bx = ems.frame;
      return r;
    case 0x42:
      r.ax = 0;
      r.bx = ems.free_pages;
      r.dx = ems.total_pages;
      return r;
    case 0x46:
      r.ax = static_cast<std::uint16_t>(((ems.version.major & 0x0F) << 4) |
                                        (ems.version.minor & 0x0F));
      return r;
    case 0x4B:
      r.ax = 0;
      r.bx = ems.handles;
      return r;
    case 0xDE:
      if (r.AL() != 0x00) return r;
      if (!model_.vcpi) {
        r.SetAH(0x84);  // function not supported
        return r;
      }
      r.ax = 0;
      r.bx = BytePair(model_.vcpi->major, model_.vcpi->minor);
      return r;
    default:
      r.SetAH(0x84);
      return r;
  }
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
