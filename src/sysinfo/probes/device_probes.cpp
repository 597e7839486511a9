// Probes of the mouse, the drives, the video adapter and the NetWare shell.
#include <array>
#include <vector>

#include "sysinfo/probes/system_probes.hpp"

namespace vk {

// --- Mouse ---

int SystemProbes::MouseButtons() {
  if (Dos(0x3533).es == 0x0000) return 0;
  const Regs r = Call(0x33, 0x0000);  // also resets the driver
  if (r.ax == 0) return 0;
  return static_cast<std::int16_t>(r.bx);
}

int SystemProbes::MouseTypeIrq(int& type, int& irq) {
  const Regs r = Call(0x33, 0x0024);
  type = r.CH();
  irq = r.CL();
  return r.CH();
}

void SystemProbes::MouseDriverVersion(int& major, int& minor) {
  const Regs r = Call(0x33, 0x0024);
  major = BcdByte(r.BH());
  minor = BcdByte(r.BL());
}

// --- Drives ---

int SystemProbes::DriveNumber(const std::string& drive) const {
  return drive.empty() ? 0 : (static_cast<unsigned char>(drive[0]) & 0x1F);
}

int SystemProbes::FloppyTypes(int& type_a, int& type_b) {
  // A 2.88M drive reported as BIOS type 6 counts as type 5.
  auto type_of = [](std::uint8_t bios_type) { return bios_type == 6 ? 5 : bios_type; };
  Regs in;
  in.dx = 0x00;
  Regs r = Call(0x13, 0x0800, in);
  if (r.carry) return r.AH();
  if (r.DL() < 1) {
    type_a = type_b = 0;
    return 0;
  }
  const int a = type_of(r.BL());
  in.dx = 0x01;
  r = Call(0x13, 0x0800, in);
  if (r.carry) return r.AH();
  type_a = a;
  type_b = r.DL() < 2 ? 0 : type_of(r.BL());
  return 0;
}

int SystemProbes::LastDrive() {
  const Regs current = Dos(0x1900);
  Regs in;
  in.SetDL(current.AL());
  return Dos(0x0E00, in).AL();
}

int SystemProbes::IsCdromDrive(const std::string& drive) {
  if (!MultiplexAvailable()) return 0;
  Regs in;
  in.cx = static_cast<std::uint16_t>(DriveNumber(drive) - 1);
  const Regs r = Multiplex(0x150B, in);
  return r.bx == 0xADAD && r.ax != 0 ? 1 : 0;
}

int SystemProbes::IsDoubleSpaceDrive(const std::string& drive) {
  Regs in;
  in.bx = 0x0001;
  in.SetDL(static_cast<std::uint8_t>(DriveNumber(drive) - 1));
  const Regs r = Multiplex(0x4A11, in);
  return r.ax == 0 && (r.BL() & 0x80) != 0 ? 1 : 0;
}

int SystemProbes::IsStackerDrive(const std::string& drive) {
  if (!stacker_found_) StackerPresent();
  if (!stacker_found_) return 0;
  const auto flag_offset = static_cast<std::uint16_t>(stacker_area_.offset + 0x3E);
  m_.Poke(stacker_area_.segment, flag_offset, 0xFF);
  // Version 3.31 takes the question as IOCTL 0Eh instead of 08h.
  const std::uint16_t ax = Dos(0x3000).ax == 0x1F03 ? 0x440E : 0x4408;
  Regs in;
  in.SetBL(static_cast<std::uint8_t>(DriveNumber(drive)));
  Dos(ax, in);
  return m_.Peek(stacker_area_.segment, flag_offset) != 0xFF ? 1 : 0;
}

int SystemProbes::IsRemovable(const std::string& drive, int& fixed) {
  if (DosMajor() < 3) return 1;
  Regs in;
  in.SetBL(static_cast<std::uint8_t>(DriveNumber(drive)));
  const Regs r = Dos(0x4408, in);
  if (r.carry) return r.ax;
  fixed = r.ax;
  return 0;
}

int SystemProbes::IsRemote(const std::string& drive, int& remote) {
  if (DosVersionWord() < 0x030A) return 1;
  Regs in;
  in.SetBL(static_cast<std::uint8_t>(DriveNumber(drive)));
  const Regs r = Dos(0x4409, in);
  if (r.carry) return r.ax;
  remote = (r.dx >> 12) & 1;
  return 0;
}

int SystemProbes::DriveGeometry(const std::string& drive, int& cylinders, int& heads,
                                int& sectors) {
  if (DosVersionWord() < 0x0302) return 1;
  std::array<std::uint8_t, 80> block{};
  block[0] = 0;  // special functions: the device's default parameters
  Regs in;
  in.ax = 0x440D;
  in.cx = 0x0860;
  in.SetBL(static_cast<std::uint8_t>(DriveNumber(drive)));
  const Regs r = m_.Int86(0x21, in, {block, {}});
  if (r.carry) return r.ax;
  auto word = [&](std::size_t at) { return block[at] | (block[at + 1] << 8); };
  cylinders = word(0x04);
  heads = word(0x16);
  sectors = word(0x14);
  return 0;
}

int SystemProbes::DiskFreeSpace(const std::string& drive, std::int64_t& sectors_per_cluster,
                                std::int64_t& free_clusters, std::int64_t& bytes_per_sector,
                                std::int64_t& total_clusters) {
  Regs in;
  in.SetDL(static_cast<std::uint8_t>(DriveNumber(drive)));
  const Regs r = Dos(0x3600, in);
  if (r.ax == 0xFFFF) return 1;
  sectors_per_cluster = r.ax;
  free_clusters = r.bx;
  bytes_per_sector = r.cx;
  total_clusters = r.dx;
  return 0;
}

// --- Video ---

int SystemProbes::VideoAdapter() {
  Regs r = Call(0x10, 0x1A00);
  if (r.AL() == 0x1A) {
    const std::uint8_t code = r.BL();
    if (code == 1) return MonochromeTest();
    if (code == 2) return 3;
    if (code == 0 || (code >= 3 && code <= 5)) return 4;
    if (code >= 6 && code <= 8) return 6;
    return 5;
  }
  Regs ega;
  ega.bx = 0x0010;
  r = Call(0x10, 0x1200, ega);
  if (r.BL() != 0x10) return 4;
  if (m_.Peek(0x0040, 0x0063) == 0xD4) return 3;
  return MonochromeTest();
}

// A Hercules card toggles bit 7 of its status port (vertical retrace); an MDA
// does not. Samples for two ticks of the BIOS timer.
int SystemProbes::MonochromeTest() {
  // Bounds the loop on a machine whose timer never ticks.
  constexpr long kMaxSamples = 1'000'000;
  const auto port = static_cast<std::uint16_t>(PeekWord(m_, 0x0040, 0x0063) + 6);
  const bool was_enabled = m_.SetInterruptsEnabled(true);
  const int first = m_.In(port) & 0x80;
  std::uint8_t tick = m_.Peek(0x0040, 0x006C);
  int tick_changes = 0;
  bool toggled = false;
  for (long i = 0; i < kMaxSamples && tick_changes < 2; ++i) {
    if ((m_.In(port) & 0x80) != first) toggled = true;
    const std::uint8_t now = m_.Peek(0x0040, 0x006C);
    if (now != tick) {
      ++tick_changes;
      tick = now;
    }
  }
  m_.SetInterruptsEnabled(was_enabled);
  return toggled ? 2 : 1;
}

int SystemProbes::DisplayIsMono() {
  Regs in;
  in.bx = 0x0010;
  return Call(0x10, 0x1200, in).BH();
}

int SystemProbes::VesaInfo(int& major, int& minor, std::int32_t& memory_kb) {
  std::array<std::uint8_t, 256> block{};
  Regs in;
  in.ax = 0x4F00;
  const Regs r = m_.Int86(0x10, in, {{}, block});
  if (r.AL() != 0x4F || r.AH() != 0x00) return 0;
  major = block[0x05];
  minor = block[0x04];
  memory_kb = (block[0x12] | (block[0x13] << 8)) * 64;
  return 1;
}

// --- NetWare workstation shell ---

int SystemProbes::NetwareShell(int& major, int& minor, int& revision, int& memory_type) {
  if (!MultiplexAvailable()) return 0;
  Regs in;
  in.bx = 0x0001;
  in.cx = 0x4E65;
  in.dx = 0x7457;
  if (Multiplex(0x7AFF, in).cx != 0x8000) return 0;
  std::array<std::uint8_t, 256> workstation_text{};  // the service writes its text here
  Regs version;
  version.ax = 0xEA00;
  const Regs r = m_.Int86(0x21, version, {{}, workstation_text});
  major = r.BH();
  minor = r.BL();
  revision = r.CL();
  memory_type = r.CH();
  return 1;
}

namespace {

int WordHighFirst(const std::vector<std::uint8_t>& reply, std::size_t at) {
  return (reply[at] << 8) | reply[at + 1];
}

}  // namespace

std::string SystemProbes::NetwareServerInfo(NetwareServer& server) {
  std::array<std::uint8_t, 3> request{0x01, 0x00, 0x11};
  std::vector<std::uint8_t> reply(2 + 0x80, 0);
  reply[0] = 0x80;  // length word 0080h
  Regs in;
  in.ax = 0xE3FF;
  const Regs r = m_.Int86(0x21, in, {request, reply});
  if (r.AL() != 0) return {};
  server.version = reply[0x32];
  server.subversion = reply[0x33];
  server.connections_supported = WordHighFirst(reply, 0x34);
  server.connections_in_use = WordHighFirst(reply, 0x36);
  server.max_volumes = WordHighFirst(reply, 0x38);
  server.peak_connections = WordHighFirst(reply, 0x3D);
  return std::string(reply.begin() + 2, reply.begin() + 10);
}

int SystemProbes::NetwareLoginTime(NetwareLogin& login) {
  const std::uint8_t connection = Dos(0xDCFF).AL();
  std::array<std::uint8_t, 4> request{0x02, 0x00, 0x16, connection};
  std::vector<std::uint8_t> reply(2 + 0x3E, 0);
  reply[0] = 0x3E;  // length word 003Eh
  Regs in;
  in.ax = 0xE3FF;
  const Regs r = m_.Int86(0x21, in, {request, reply});
  if (r.AL() != 0) return r.AL();
  login.year = reply[0x38];
  login.month = reply[0x39];
  login.day = reply[0x3A];
  login.hour = reply[0x3B];
  login.minute = reply[0x3C];
  login.second = reply[0x3D];
  login.weekday = reply[0x3E];
  return 0;
}

}  // namespace vk
