// INT 21h of the model machine: the operating system's functions the probes
// ask, and the NetWare shell's, which hooks the same interrupt.
#include <algorithm>
#include <cstring>

#include "machine/model_services.hpp"

namespace vk::model {

namespace {

Regs LastDrive(const ServiceCall& call, Regs r) {
  r.SetAL(static_cast<std::uint8_t>(call.model.last_drive));
  return r;
}

Regs CurrentDrive(const ServiceCall& call, Regs r) {
  r.SetAL(static_cast<std::uint8_t>(call.model.current_drive - 'A'));
  return r;
}

// Set date: DESQview and PC-Kwik answer their signatures in CX (and DX).
Regs SetDate(const ServiceCall& call, Regs r) {
  if (r.cx == 0x4445 && r.dx == 0x5351 && call.model.desqview_bx) {
    r.SetAL(0x00);
    r.bx = *call.model.desqview_bx;
  } else if (r.cx == 0x4358 && call.Resident("PC-KWIK")) {
    r.SetAL(0x00);
  } else {
    r.SetAL(0xFF);  // a date the system refuses
  }
  return r;
}

Regs DosVersion(const ServiceCall& call, Regs r) {
  r.ax = BytePair(call.model.dos.minor, call.model.dos.major);
  r.SetBH(call.model.oem);
  return r;
}

Regs TrueVersion(const ServiceCall& call, Regs r) {
  const PcModel& m = call.model;
  if (r.AL() == 0x06 && m.dos.major >= 5) {
    r.bx = BytePair(m.dos.minor, m.dos.major);
    r.dx = m.dos_high ? 0x1000 : 0x0000;
  }
  return r;
}

// The interrupt vectors a driver of this PC has set; every other reads null.
struct SetVector {
  std::uint8_t number;
  FarAddress handler;
  bool (*present)(const PcModel&);
};
constexpr SetVector kSetVectors[] = {
    {0x2F, kMultiplexVector, [](const PcModel& m) { return m.multiplex; }},
    {0x33, kMouseVector, [](const PcModel& m) { return m.mouse.has_value(); }},
    {0x5C, kNetBiosVector, [](const PcModel& m) { return m.netbios; }},
    {0x67, kEmsVector, [](const PcModel& m) { return m.ems.has_value(); }},
};

Regs GetVector(const ServiceCall& call, Regs r) {
  FarAddress vector;
  for (const SetVector& v : kSetVectors) {
    if (v.number == r.AL() && v.present(call.model)) vector = v.handler;
  }
  SetFar(r, vector);
  return r;
}

Regs FreeSpace(const ServiceCall& call, Regs r) {
  const PcModel::Drive* drive = call.FindDrive(r.DL());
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

// Only SmartDrive's control device opens.
Regs OpenFile(const ServiceCall& call, Regs r) {
  const char* name = "SMARTAAR";
  const std::span<std::uint8_t> path = call.buffers.ds;
  const bool smartaar = path.size() >= 8 && std::memcmp(path.data(), name, 8) == 0;
  if (smartaar && call.Resident("SMARTDRV")) {
    r.ax = 0x0005;
    return r;
  }
  return Fail(r, 0x0002);  // file not found
}

Regs Ioctl(const ServiceCall& call, Regs r) {
  const PcModel& m = call.model;
  if (r.AL() == 0x52) {  // the DR-DOS version question
    if (!m.drdos) return Fail(r, kInvalidFunction);
    r.ax = *m.drdos;
    return r;
  }
  const PcModel::Drive* drive = call.FindDrive(r.BL());
  if (drive == nullptr) return Fail(r, kInvalidDrive);
  using Kind = PcModel::DriveKind;
  const bool redirected = drive->kind == Kind::kCdrom || drive->kind == Kind::kRemote;
  switch (r.AL()) {
    case 0x08:
    case 0x0E:
      if (redirected) return Fail(r, kInvalidFunction);
      if (drive->kind == Kind::kStacker) {
        // Stacker notes in its data area the drive last asked about.
        call.machine.Poke(kStackerArea.segment,
                          static_cast<std::uint16_t>(kStackerArea.offset + kStackerFlagOffset),
                          static_cast<std::uint8_t>(drive->letter - 'A'));
      }
      r.ax = r.AL() == 0x0E ? 0 : (drive->kind == Kind::kRemovable ? 0 : 1);
      return r;
    case 0x09:
      r.dx = redirected ? 0x1000 : 0x0000;
      return r;
    case 0x0D:
      if (r.cx != 0x0860 || !drive->geometry || redirected) return Fail(r, kInvalidFunction);
      PutWordIn(call.buffers.ds, 0x04, drive->geometry->cylinders);
      PutWordIn(call.buffers.ds, 0x14, drive->geometry->sectors);
      PutWordIn(call.buffers.ds, 0x16, drive->geometry->heads);
      return r;
    default:
      return Fail(r, kInvalidFunction);
  }
}

Regs ListOfLists(const ServiceCall&, Regs r) {
  SetFar(r, kListOfLists);
  return r;
}

Regs ConnectionNumber(const ServiceCall& call, Regs r) {
  r.SetAL(call.model.connection);
  return r;
}

Regs NetwareShellVersion(const ServiceCall& call, Regs r) {
  if (!call.model.netware_shell) return r;
  const PcModel::Shell& shell = *call.model.netware_shell;
  r.bx = BytePair(shell.major, shell.minor);
  r.cx = BytePair(shell.memory, shell.revision);
  return r;
}

void PutServerInfo(const PcModel::Server& s, std::span<std::uint8_t> reply) {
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
}

void PutLoginTime(const PcModel::Login& t, std::span<std::uint8_t> reply) {
  const int fields[] = {t.year % 100, t.month, t.day, t.hour, t.minute, t.second, t.weekday};
  for (std::size_t i = 0; i < 7; ++i) reply[0x38 + i] = static_cast<std::uint8_t>(fields[i]);
}

// A request to the file server (DS:SI the request, ES:DI the reply buffer):
// the server's information (11h) and a connection's login time (16h).
Regs NetwareRequest(const ServiceCall& call, Regs r) {
  const PcModel& m = call.model;
  if (!m.netware_shell) return r;
  const std::span<std::uint8_t> request = call.buffers.ds;
  const std::span<std::uint8_t> reply = call.buffers.es;
  if (request.size() < 3) return r;
  if (request[2] == 0x11 && m.server && reply.size() >= 0x40) {
    PutServerInfo(*m.server, reply);
    r.SetAL(0x00);
  } else if (request[2] == 0x16 && request.size() >= 4 && m.login && request[3] == m.connection &&
             reply.size() >= 0x3F) {
    PutLoginTime(*m.login, reply);
    r.SetAL(0x00);
  } else {
    r.SetAL(0xFF);
  }
  return r;
}

// The functions by AH. The rest (close, 3Eh, among them) leave the
// registers as they were.
struct DosFunction {
  std::uint8_t ah;
  Service service;
};
constexpr DosFunction kDosFunctions[] = {
    {0x0E, LastDrive},           {0x19, CurrentDrive},     {0x2B, SetDate},
    {0x30, DosVersion},          {0x33, TrueVersion},      {0x35, GetVector},
    {0x36, FreeSpace},           {0x3D, OpenFile},         {0x44, Ioctl},
    {0x52, ListOfLists},         {0xDC, ConnectionNumber}, {0xE3, NetwareRequest},
    {0xEA, NetwareShellVersion},
};

}  // namespace

Regs Int21Dos(const ServiceCall& call, Regs r) {
  for (const DosFunction& f : kDosFunctions) {
    if (f.ah == r.AH()) return f.service(call, r);
  }
  return r;
}

}  // namespace vk::model
