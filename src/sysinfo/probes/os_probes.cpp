// Probes of the operating system and of the resident programs and drivers.
#include <array>
#include <vector>

#include "sysinfo/probes/system_probes.hpp"

namespace vk {

namespace {

Regs With(std::uint16_t bx = 0, std::uint16_t cx = 0, std::uint16_t dx = 0) {
  Regs r;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  return r;
}

}  // namespace

int SystemProbes::DosMajor() {
  return Dos(0x3000).AL();
}

int SystemProbes::DosVersionWord() {
  const Regs r = Dos(0x3000);
  return r.AL() * 256 + r.AH();
}

void SystemProbes::DosVersion(int& major, int& minor) {
  const Regs r = Dos(0x3000);
  major = r.AL() == 0 ? 1 : r.AL();
  minor = r.AH();
}

int SystemProbes::DosOemNumber() {
  return Dos(0x3000).BH();
}

int SystemProbes::DrDosCode() {
  const Regs r = Dos(0x4452);
  if (r.carry) return 0;
  if (r.AH() == 0x14) return 1;
  if (r.AH() == 0x10) return r.AL();
  return 0;
}

int SystemProbes::FourDosVersion(int& major, int& minor) {
  if (!MultiplexAvailable()) return 0;
  const Regs r = Multiplex(0xD44D, With(0x0000));
  if (r.ax != 0x44DD) return 0;
  major = r.BL();
  minor = r.BH();
  return 1;
}

int SystemProbes::DosInHighMemory() {
  if (DosMajor() >= 5) return (Dos(0x3306).DH() & 0x10) != 0 ? 1 : 0;
  if (Dos(0x4452).carry) return 0;
  const Regs lists = Dos(0x5200);
  return PeekWord(m_, lists.es, static_cast<std::uint16_t>(lists.bx + 0x14)) == 0xFFFF ? 1 : 0;
}

// --- Installation checks ---

namespace {

enum class GateKind { kNone, kMajorAtLeast, kVersionAtLeast, kMajorIs };

// One question of a check: the call, and whether its answer says "installed".
struct Ask {
  std::uint8_t vector = 0;
  std::uint16_t ax = 0;
  Regs in;  // the registers besides AX
  bool (*installed)(const Regs& answer) = nullptr;
};

// How a check's two questions make its answer.
enum class Join {
  kOne,     // the first alone
  kEither,  // the first, or else the second
  kBoth,    // the first, and then the second
  kOwn,     // none: the check has its own steps (SmartDrive)
};

struct InstallRule {
  InstallRow row;
  GateKind gate;
  int value;
  bool multiplex;  // the check needs the INT 2Fh vector
  Join join;
  Ask first;
  Ask second{};
};

constexpr Ask Mux(std::uint16_t ax, bool (*installed)(const Regs&), Regs in = {}) {
  return {0x2F, ax, in, installed};
}

bool AlFf(const Regs& r) {
  return r.AL() == 0xFF;
}
bool AlSet(const Regs& r) {
  return r.AL() != 0;
}
bool AlClear(const Regs& r) {
  return r.AL() == 0;
}
bool AxFfff(const Regs& r) {
  return r.ax == 0xFFFF;
}
bool AxClear(const Regs& r) {
  return r.ax == 0;
}
bool EsOrDiSet(const Regs& r) {
  return r.es != 0 || r.di != 0;
}

// Gate, guard and questions of each row, in the order of InstallRow.
constexpr InstallRule kRules[] = {
    {InstallRow::kAnsiSys, GateKind::kMajorAtLeast, 4, true, Join::kOne, Mux(0x1A00, AlFf)},
    {InstallRow::kAppend, GateKind::kNone, 0, true, Join::kOne, Mux(0xB700, AlFf)},
    {InstallRow::kAssign, GateKind::kMajorAtLeast, 3, true, Join::kOne, Mux(0x0600, AlFf)},
    {InstallRow::kDisplaySys, GateKind::kVersionAtLeast, 0x0303, true, Join::kOne,
     Mux(0xAD00, AlFf)},
    {InstallRow::kDoskey, GateKind::kMajorAtLeast, 5, true, Join::kOne, Mux(0x4800, AlSet)},
    {InstallRow::kDriverSys, GateKind::kVersionAtLeast, 0x0303, true, Join::kOne,
     Mux(0x0800, AlFf)},
    {InstallRow::kEgaSys, GateKind::kNone, 0, true, Join::kOne,
     Mux(0xBC00, [](const Regs& r) { return r.AL() == 0xFF && r.bx == 0x5456; })},
    {InstallRow::kGraftabl, GateKind::kVersionAtLeast, 0x0303, true, Join::kOne, Mux(0xB000, AlFf)},
    {InstallRow::kGraphics, GateKind::kMajorAtLeast, 4, true, Join::kEither, Mux(0x1500, AxFfff),
     Mux(0xAC00, AxFfff)},
    {InstallRow::kKeyb, GateKind::kVersionAtLeast, 0x0303, true, Join::kOne, Mux(0xAD80, AlFf)},
    {InstallRow::kNlsfunc, GateKind::kVersionAtLeast, 0x0303, true, Join::kOne, Mux(0x1400, AlFf)},
    {InstallRow::kPrint, GateKind::kMajorAtLeast, 3, true, Join::kOne, Mux(0x0100, AlFf)},
    {InstallRow::kShare, GateKind::kMajorAtLeast, 3, false, Join::kOne, Mux(0x1000, AlFf)},
    // Any non-zero answer counts; an unanswered call leaves AX = 1900h, which
    // would read "installed" on every DOS 4 machine.
    {InstallRow::kShellb, GateKind::kMajorIs, 4, true, Join::kOne,
     Mux(0x1900, [](const Regs& r) { return r.ax != 0 && r.ax != 0x1900; })},
    {InstallRow::kXms2Ems, GateKind::kMajorAtLeast, 4, true, Join::kOne, Mux(0x1B00, AlFf)},
    {InstallRow::kDosShell, GateKind::kNone, 0, true, Join::kBoth, Mux(0x4680, AxClear),
     Mux(0x4B02, EsOrDiSet)},
    {InstallRow::kCpTask,
     GateKind::kNone,
     0,
     false,
     Join::kOne,
     {0x16, 0xFF80, {}, [](const Regs& r) { return r.cx == 0x5555; }}},
    {InstallRow::kTaskmax, GateKind::kNone, 0, true, Join::kOne, Mux(0x2700, AlSet)},
    // Its second question needs the multiplex vector; the first does not.
    {InstallRow::kSmartDrive, GateKind::kNone, 0, false, Join::kOwn, {}},
    {InstallRow::kPcCache,
     GateKind::kNone,
     0,
     false,
     Join::kOne,
     {0x16, 0xFFA5, {.cx = 0x1111}, [](const Regs& r) { return r.CH() == 0; }}},
    {InstallRow::kPcKwik,
     GateKind::kNone,
     0,
     false,
     Join::kOne,
     {0x21, 0x2B00, {.cx = 0x4358}, AlClear}},
    {InstallRow::kNcache, GateKind::kNone, 0, true, Join::kEither,
     Mux(0xFE00, [](const Regs& r) { return r.AH() == 1; }, {.si = 0x4346, .di = 0x4E55}),
     Mux(0xFE00, [](const Regs& r) { return r.AH() == 1; }, {.si = 0x4353, .di = 0x4E55})},
    {InstallRow::kHyperDisk, GateKind::kNone, 0, true, Join::kOne,
     Mux(0xDF00, [](const Regs& r) { return r.AL() != 0 && (r.AL() != 0xFF || r.cx == 0x5948); },
         {.bx = 0x4448})},
    {InstallRow::kDoubleSpace, GateKind::kMajorAtLeast, 6, true, Join::kOne,
     Mux(0x4A11, [](const Regs& r) { return r.ax == 0 && r.bx == 0x444D; })},
    {InstallRow::kSpacemanager, GateKind::kMajorAtLeast, 6, true, Join::kOne,
     Mux(0xC300, [](const Regs& r) { return r.AL() == 0xFF && r.bx == 0x6F73 && r.cx == 0x6F68; })},
    {InstallRow::kIpx, GateKind::kNone, 0, true, Join::kOne, Mux(0x7A00, AlSet)},
    // The NetBIOS vector points somewhere other than nowhere or the ROM.
    {InstallRow::kNetBios,
     GateKind::kNone,
     0,
     false,
     Join::kOne,
     {0x21, 0x355C, {}, [](const Regs& r) { return r.es != 0x0000 && r.es != 0xF000; }}},
};

constexpr bool RulesInRowOrder() {
  for (std::size_t i = 0; i < std::size(kRules); ++i) {
    if (static_cast<std::size_t>(kRules[i].row) != i) return false;
  }
  return std::size(kRules) == static_cast<std::size_t>(InstallRow::kNetBios) + 1;
}
static_assert(RulesInRowOrder(), "one rule per InstallRow, in its order");

}  // namespace

// SmartDrive: its control device opens (it is closed again at once); newer
// versions answer on the multiplex interrupt instead.
int SystemProbes::SmartDriveInstalled() {
  std::array<std::uint8_t, 9> name{'S', 'M', 'A', 'R', 'T', 'A', 'A', 'R', 0};
  Regs open;
  open.ax = 0x3D00;
  const Regs r = m_.Int86(0x21, open, {name, {}});
  if (!r.carry) {
    Dos(0x3E00, With(r.ax));
    return 1;
  }
  if (!MultiplexAvailable()) return 0;
  return Multiplex(0x4A10, With(0, 0xEBAB)).ax == 0xBABE ? 1 : 0;
}

int SystemProbes::InstallCheck(InstallRow row) {
  const InstallRule& rule = kRules[static_cast<std::size_t>(row)];
  switch (rule.gate) {
    case GateKind::kNone:
      break;
    case GateKind::kMajorAtLeast:
      if (DosMajor() < rule.value) return 0;
      break;
    case GateKind::kVersionAtLeast:
      if (DosVersionWord() < rule.value) return 0;
      break;
    case GateKind::kMajorIs:
      if (DosMajor() != rule.value) return 0;
      break;
  }
  if (rule.multiplex && !MultiplexAvailable()) return 0;
  auto asks = [this](const Ask& ask) { return ask.installed(Call(ask.vector, ask.ax, ask.in)); };
  switch (rule.join) {
    case Join::kOne:
      return asks(rule.first) ? 1 : 0;
    case Join::kEither:
      return asks(rule.first) || asks(rule.second) ? 1 : 0;
    case Join::kBoth:
      return asks(rule.first) && asks(rule.second) ? 1 : 0;
    case Join::kOwn:
      break;
  }
  return SmartDriveInstalled();
}

// --- Windows, DESQview, Stacker, MSCDEX ---

int SystemProbes::WindowsInfo(int& major, int& minor, int& mode) {
  major = minor = mode = 0;
  if (!MultiplexAvailable()) return 0;
  Regs r = Multiplex(0x160A);
  if (r.ax == 0) {
    major = r.BH();
    minor = r.BL();
    mode = r.cx - 2;
    return 1;
  }
  if (Multiplex(0x4680).ax == 0) {
    r = Multiplex(0x4B02, With(0));
    if (r.es != 0 || r.di != 0) return 0;  // the DOS Shell task switcher answered
    major = 3;
    return 1;
  }
  r = Multiplex(0x1600);
  switch (r.AL()) {
    case 0x00:
    case 0x80:
      return 0;
    case 0x01:
    case 0xFF:
      major = 2;
      mode = 1;
      return 1;
    default:
      major = r.AL();
      minor = r.AH();
      mode = 1;
      return 1;
  }
}

int SystemProbes::DesqviewVersion(int& major, int& minor) {
  const Regs r = Dos(0x2B01, With(0, 0x4445, 0x5351));
  if (r.AL() == 0xFF) return 0;
  const std::uint16_t version = r.bx == 0x0002 ? 0x0200 : r.bx;
  major = version >> 8;
  minor = version & 0xFF;
  return 1;
}

int SystemProbes::StackerPresent() {
  std::vector<std::uint8_t> buffer(1024, 0);
  Regs in;
  in.ax = 0xCDCD;
  in.cx = 1;
  in.dx = 0;
  m_.AbsoluteDiskRead(in, buffer);
  auto word = [&](std::size_t at) {
    return static_cast<std::uint16_t>(buffer[at] | (buffer[at + 1] << 8));
  };
  if (word(0) != 0xCDCD || word(2) != 0x0001) return 0;
  const FarAddress area{word(6), word(4)};
  if (PeekWord(m_, area.segment, area.offset) != 0xA55A) return 0;
  stacker_area_ = area;
  stacker_found_ = true;
  return 1;
}

int SystemProbes::MscdexVersion(int& major, int& minor) {
  if (!MultiplexAvailable()) return 0;
  Regs in;
  in.stack_word = 0xDADA;
  const Regs r = Multiplex(0x1100, in);
  if (r.AL() != 0xFF || r.stack_word != 0xADAD) return 0;
  const Regs v = Multiplex(0x150C);
  major = v.BH();
  minor = v.BL();
  return 1;
}

}  // namespace vk
