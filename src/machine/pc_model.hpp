#pragma once

// A description of a PC as its firmware, operating system and drivers would
// report it. ModelMachine answers the probes' calls from one; a profile file
// or the host fills it in.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vk {

struct Version {
  int major = 0;
  int minor = 0;  // as written: 3.10 is 3 and 10, 4.0 is 4 and 0
};

struct PcModel {
  // --- Firmware ---
  struct ConfigTable {  // INT 15h AH=C0h; without it the service sets carry
    std::uint8_t model = 0xFC, submodel = 0, revision = 0, feature1 = 0;
  };
  std::optional<ConfigTable> config;
  std::uint8_t rom_model = 0;        // F000:FFFE
  std::string bios_date;             // 8 bytes at F000:FFF5; empty leaves zero bytes
  std::uint8_t keyboard_flags3 = 0;  // 0040:0096
  std::uint16_t equipment = 0;       // INT 11h
  std::uint16_t conventional_kb = 640;
  std::optional<std::uint16_t> int15_extended_kb;  // INT 15h AH=88h
  std::map<std::uint8_t, std::uint8_t> cmos;       // CMOS cells by index

  // --- Processor: 1 V20, 2 8088, 3 80186, 4 80286, 5 80386, 6 80486 or later;
  // coprocessor 0 none, 1 8087, 2 80287, 3 80387 (or internal) ---
  int processor = 6;
  int coprocessor = 3;
  std::uint32_t program_free_bytes = 0;

  // --- Operating system ---
  Version dos{6, 22};
  std::uint8_t oem = 0xFF;
  std::optional<std::uint16_t> drdos;  // AX of INT 21h AX=4452h
  bool dos_high = false;
  bool multiplex = true;           // the INT 2Fh vector is set
  std::set<std::string> resident;  // installation checks that answer (see profiles/README.md)
  std::optional<Version> four_dos;
  struct Windows {
    Version version;
    bool enhanced = true;
  };
  std::optional<Windows> windows;
  std::optional<std::uint16_t> desqview_bx;
  std::optional<Version> mscdex;
  bool stacker = false;
  bool netbios = false;

  // --- Memory managers ---
  struct Xms {
    Version version{3, 0}, revision{3, 0};
    std::uint16_t free_kb = 0, largest_kb = 0;
    bool hma = true, a20 = true;
  };
  std::optional<Xms> xms;
  struct Ems {
    Version version{4, 0};
    std::uint16_t total_pages = 0, free_pages = 0, handles = 0, frame = 0xE000;
  };
  std::optional<Ems> ems;
  std::optional<Version> dpmi;
  std::optional<Version> vcpi;
  std::optional<std::uint16_t> vds;  // product number of the memory manager

  // --- Mouse ---
  struct Mouse {
    std::uint16_t buttons = 2;
    std::uint8_t type = 4, irq = 0;
    Version version;
  };
  std::optional<Mouse> mouse;

  // --- Drives ---
  bool floppy_service = true;          // INT 13h AH=08h answers
  std::vector<std::uint8_t> floppies;  // BIOS drive types of A: and B:
  char current_drive = 'C';
  int last_drive = 5;  // number of logical drive letters
  enum class DriveKind { kFixed, kRemovable, kCdrom, kRemote, kDoubleSpace, kStacker };
  struct Geometry {
    std::uint16_t cylinders = 0, heads = 0, sectors = 0;
  };
  struct Space {
    std::uint16_t sectors_per_cluster = 0, free_clusters = 0, bytes_per_sector = 0,
                  total_clusters = 0;
  };
  struct Drive {
    char letter = 'C';
    DriveKind kind = DriveKind::kFixed;
    std::optional<Geometry> geometry;
    std::optional<Space> space;
  };
  std::vector<Drive> drives;

  // --- Video ---
  std::optional<std::uint8_t> display_code;  // INT 10h AX=1A00h
  bool ega_service = false;                  // INT 10h AH=12h, BL=10h
  bool ega_mono = false;
  std::uint16_t crt_port = 0x3D4;  // 0040:0063
  bool hercules = false;           // the status port's bit 7 toggles
  struct Vesa {
    Version version{1, 2};
    std::uint16_t memory_blocks = 0;  // 64 KB each
  };
  std::optional<Vesa> vesa;

  // --- NetWare ---
  struct Shell {
    int major = 3, minor = 26, revision = 0, memory = 0;
  };
  std::optional<Shell> netware_shell;
  std::uint8_t connection = 1;
  struct Server {
    std::string name;
    int version = 3, subversion = 11;
    int connections_supported = 0, connections_in_use = 0, max_volumes = 0, peak_connections = 0;
  };
  std::optional<Server> server;
  struct Login {
    int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0, weekday = 0;
  };
  std::optional<Login> login;

  // Raw bytes laid over everything else, by linear address.
  std::map<std::uint32_t, std::uint8_t> memory;
};

}  // namespace vk
