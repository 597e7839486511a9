#include "machine/model_machine.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "machine/profile_machine.hpp"

namespace vk {

// Registers as a failing case shows them.
void PrintTo(const Regs& r, std::ostream* out) {
  char text[160];
  std::snprintf(text, sizeof text,
                "AX=%04X BX=%04X CX=%04X DX=%04X SI=%04X DI=%04X DS=%04X ES=%04X carry=%d "
                "stack=%04X",
                r.ax, r.bx, r.cx, r.dx, r.si, r.di, r.ds, r.es, r.carry ? 1 : 0, r.stack_word);
  *out << text;
}

bool operator==(const Regs& a, const Regs& b) {
  return a.ax == b.ax && a.bx == b.bx && a.cx == b.cx && a.dx == b.dx && a.si == b.si &&
         a.di == b.di && a.ds == b.ds && a.es == b.es && a.carry == b.carry &&
         a.stack_word == b.stack_word;
}

namespace {

// One service call on the PC a profile describes, and every register as the
// PC's firmware, DOS or driver leaves it.
struct CallCase {
  const char* name;
  const char* profile;
  std::uint8_t vector;
  Regs in;
  Regs want;
};

void CheckCalls(std::span<const CallCase> cases) {
  for (const CallCase& c : cases) {
    SCOPED_TRACE(c.name);
    ModelMachine machine(ParseProfile(c.profile));
    EXPECT_EQ(machine.Int86(c.vector, c.in), c.want);
  }
}

TEST(ModelMachineTest, MultiplexAnswersForWhatIsResident) {
  const CallCase cases[] = {
      {"ANSI.SYS", R"({"resident": ["ANSI.SYS"]})", 0x2F, {.ax = 0x1A00}, {.ax = 0x1AFF}},
      {"ANSI.SYS absent", R"({"resident": ["APPEND"]})", 0x2F, {.ax = 0x1A00}, {.ax = 0x1A00}},
      {"DOSKEY", R"({"resident": ["DOSKEY"]})", 0x2F, {.ax = 0x4800}, {.ax = 0x48FF}},
      {"IPX", R"({"resident": ["IPX"]})", 0x2F, {.ax = 0x7A00}, {.ax = 0x7AFF}},
      {"SHELLB",
       R"({"resident": ["SHELLB"]})",
       0x2F,
       {.ax = 0x1900, .bx = 0x1234},
       {.ax = 0x19FF, .bx = 0x1234}},
      {"KEYB", R"({"resident": ["KEYB"]})", 0x2F, {.ax = 0xAD80}, {.ax = 0xADFF}},
      {"EGA.SYS",
       R"({"resident": ["EGA.SYS"]})",
       0x2F,
       {.ax = 0xBC00},
       {.ax = 0xBCFF, .bx = 0x5456}},
      {"GRAPHICS, first check",
       R"({"resident": ["GRAPHICS"]})",
       0x2F,
       {.ax = 0x1500},
       {.ax = 0xFFFF}},
      {"GRAPHICS, second check",
       R"({"resident": ["GRAPHICS"]})",
       0x2F,
       {.ax = 0xAC00},
       {.ax = 0xFFFF}},
      {"DOS Shell", R"({"resident": ["DOSSHELL"]})", 0x2F, {.ax = 0x4680}, {.ax = 0x0000}},
      {"Windows 3.0 standard",
       R"({"windows": {"version": "3.0", "mode": "standard"}})",
       0x2F,
       {.ax = 0x4680},
       {.ax = 0x0000}},
      {"Windows 3.0 enhanced",
       R"({"windows": {"version": "3.0"}})",
       0x2F,
       {.ax = 0x4680},
       {.ax = 0x4680}},
      {"task switcher",
       R"({"resident": ["DOSSHELL"]})",
       0x2F,
       {.ax = 0x4B02},
       {.ax = 0x0000, .di = 0x0000, .es = 0x2000}},
      {"SMARTDRV",
       R"({"resident": ["SMARTDRV"]})",
       0x2F,
       {.ax = 0x4A10, .cx = 0xEBAB},
       {.ax = 0xBABE, .cx = 0xEBAB}},
      {"SMARTDRV, other signature",
       R"({"resident": ["SMARTDRV"]})",
       0x2F,
       {.ax = 0x4A10, .cx = 0x1234},
       {.ax = 0x4A10, .cx = 0x1234}},
      {"NCACHE",
       R"({"resident": ["NCACHE"]})",
       0x2F,
       {.ax = 0xFE00, .si = 0x4346, .di = 0x4E55},
       {.ax = 0x0100, .si = 0x4346, .di = 0x4E55}},
      {"HYPERDISK",
       R"({"resident": ["HYPERDISK"]})",
       0x2F,
       {.ax = 0xDF00, .bx = 0x4448},
       {.ax = 0xDFFF, .bx = 0x4448, .cx = 0x5948}},
      {"DBLSPACE",
       R"({"resident": ["DBLSPACE"]})",
       0x2F,
       {.ax = 0x4A11, .bx = 0x0000},
       {.ax = 0x0000, .bx = 0x444D}},
      {"DBLSPACE drive C",
       R"({"resident": ["DBLSPACE"], "drives": [{"letter": "C", "type": "dblspace"}]})",
       0x2F,
       {.ax = 0x4A11, .bx = 0x0001, .dx = 0x0002},
       {.ax = 0x0000, .bx = 0x0082, .dx = 0x0002}},
      {"DBLSPACE plain drive C",
       R"({"resident": ["DBLSPACE"], "drives": [{"letter": "C"}]})",
       0x2F,
       {.ax = 0x4A11, .bx = 0x0001, .dx = 0x0002},
       {.ax = 0x0000, .bx = 0x0000, .dx = 0x0002}},
      {"SPACEMANAGER",
       R"({"resident": ["SPACEMANAGER"]})",
       0x2F,
       {.ax = 0xC300},
       {.ax = 0xC3FF, .bx = 0x6F73, .cx = 0x6F68}},
      {"Windows 3.10 enhanced",
       R"({"windows": {"version": "3.10"}})",
       0x2F,
       {.ax = 0x160A},
       {.ax = 0x0000, .bx = 0x030A, .cx = 0x0003}},
      {"Windows 3.11 standard",
       R"({"windows": {"version": "3.11", "mode": "standard"}})",
       0x2F,
       {.ax = 0x160A},
       {.ax = 0x0000, .bx = 0x030B, .cx = 0x0002}},
      {"Windows 3.0 knows no 160Ah",
       R"({"windows": {"version": "3.0"}})",
       0x2F,
       {.ax = 0x160A},
       {.ax = 0x160A}},
      {"enhanced mode check",
       R"({"windows": {"version": "3.10"}})",
       0x2F,
       {.ax = 0x1600},
       {.ax = 0x0A03}},
      {"Windows/386 2.x",
       R"({"windows": {"version": "2.11"}})",
       0x2F,
       {.ax = 0x1600},
       {.ax = 0x1601}},
      {"standard mode has no 1600h",
       R"({"windows": {"version": "3.10", "mode": "standard"}})",
       0x2F,
       {.ax = 0x1600},
       {.ax = 0x1600}},
      {"XMS driver", R"({"xms": {}})", 0x2F, {.ax = 0x4300}, {.ax = 0x4380}},
      {"XMS entry",
       R"({"xms": {}})",
       0x2F,
       {.ax = 0x4310},
       {.ax = 0x4310, .bx = 0x0010, .es = 0xC900}},
      {"no XMS driver", R"({})", 0x2F, {.ax = 0x4300}, {.ax = 0x4300}},
      {"DPMI host",
       R"({"dpmi": "0.90"})",
       0x2F,
       {.ax = 0x1687},
       {.ax = 0x0000, .bx = 0x0001, .dx = 0x005A}},
      {"4DOS", R"({"4dos": "4.02"})", 0x2F, {.ax = 0xD44D}, {.ax = 0x44DD, .bx = 0x0204}},
      {"4DOS asked with BH set",
       R"({"4dos": "4.02"})",
       0x2F,
       {.ax = 0xD44D, .bx = 0x0100},
       {.ax = 0xD44D, .bx = 0x0100}},
      {"MSCDEX",
       R"({"mscdex": "2.23"})",
       0x2F,
       {.ax = 0x1100, .stack_word = 0xDADA},
       {.ax = 0x11FF, .stack_word = 0xADAD}},
      {"MSCDEX version",
       R"({"mscdex": "2.23"})",
       0x2F,
       {.ax = 0x150C},
       {.ax = 0x150C, .bx = 0x0217}},
      {"CD-ROM drive D",
       R"({"mscdex": "2.23", "drives": [{"letter": "D", "type": "cdrom"}]})",
       0x2F,
       {.ax = 0x150B, .cx = 0x0003},
       {.ax = 0x5AD8, .bx = 0xADAD, .cx = 0x0003}},
      {"drive C is no CD-ROM",
       R"({"drives": [{"letter": "C"}, {"letter": "D", "type": "cdrom"}]})",
       0x2F,
       {.ax = 0x150B, .cx = 0x0002},
       {.ax = 0x0000, .bx = 0xADAD, .cx = 0x0002}},
      {"no CD-ROM at all",
       R"({"drives": [{"letter": "C"}]})",
       0x2F,
       {.ax = 0x150B, .cx = 0x0002},
       {.ax = 0x150B, .cx = 0x0002}},
      {"NetWare shell",
       R"({"netware": {"shell": {}}})",
       0x2F,
       {.ax = 0x7AFF, .bx = 0x0001, .cx = 0x4E65, .dx = 0x7457},
       {.ax = 0x7AFF, .bx = 0x0001, .cx = 0x8000, .dx = 0x7457}},
      {"no multiplex vector",
       R"({"dos": {"multiplex": false}, "resident": ["ANSI.SYS"]})",
       0x2F,
       {.ax = 0x1A00},
       {.ax = 0x1A00}},
      {"unknown function",
       R"({"resident": ["ANSI.SYS"]})",
       0x2F,
       {.ax = 0x1234, .carry = true},
       {.ax = 0x1234}},
  };
  CheckCalls(cases);
}

TEST(ModelMachineTest, DosServices) {
  constexpr const char* kPc = R"({
    "dos": {"version": "5.0", "oem": "FDh", "high": true},
    "current_drive": "D", "last_drive": "H", "resident": ["PC-KWIK"], "desqview": "0002h",
    "drives": [{"letter": "A", "type": "removable"},
               {"letter": "C", "space": {"sectors_per_cluster": 4, "bytes_per_sector": 512,
                                          "free_clusters": 1000, "total_clusters": 20000}},
               {"letter": "D", "type": "cdrom"}, {"letter": "F", "type": "remote"}],
    "netware": {"shell": {"version": "3.26", "revision": 1, "memory": "expanded"},
                "connection": 7},
    "mouse": {}, "netbios": true, "ems": {}
  })";
  const CallCase cases[] = {
      {"last drive", kPc, 0x21, {.ax = 0x0E00}, {.ax = 0x0E08}},
      {"current drive", kPc, 0x21, {.ax = 0x1900}, {.ax = 0x1903}},
      {"DESQview",
       kPc,
       0x21,
       {.ax = 0x2B01, .cx = 0x4445, .dx = 0x5351},
       {.ax = 0x2B00, .bx = 0x0002, .cx = 0x4445, .dx = 0x5351}},
      {"PC-Kwik", kPc, 0x21, {.ax = 0x2B00, .cx = 0x4358}, {.ax = 0x2B00, .cx = 0x4358}},
      {"a date refused", kPc, 0x21, {.ax = 0x2B00, .cx = 0x07C6}, {.ax = 0x2BFF, .cx = 0x07C6}},
      {"version", kPc, 0x21, {.ax = 0x3000}, {.ax = 0x0005, .bx = 0xFD00}},
      {"true version", kPc, 0x21, {.ax = 0x3306}, {.ax = 0x3306, .bx = 0x0005, .dx = 0x1000}},
      {"multiplex vector", kPc, 0x21, {.ax = 0x352F}, {.ax = 0x352F, .bx = 0x0100, .es = 0x0070}},
      {"mouse vector", kPc, 0x21, {.ax = 0x3533}, {.ax = 0x3533, .bx = 0x0010, .es = 0xC800}},
      {"NetBIOS vector", kPc, 0x21, {.ax = 0x355C}, {.ax = 0x355C, .bx = 0x0000, .es = 0xDC00}},
      {"EMS vector", kPc, 0x21, {.ax = 0x3567}, {.ax = 0x3567, .bx = 0x0100, .es = 0x1F00}},
      {"a vector nobody set",
       kPc,
       0x21,
       {.ax = 0x3510, .bx = 0x1111, .es = 0x2222},
       {.ax = 0x3510}},
      {"free space of C",
       kPc,
       0x21,
       {.ax = 0x3600, .dx = 0x0003},
       {.ax = 0x0004, .bx = 1000, .cx = 512, .dx = 20000}},
      {"free space of the current drive, unknown",
       kPc,
       0x21,
       {.ax = 0x3600, .dx = 0x0000},
       {.ax = 0xFFFF, .dx = 0x0000}},
      {"free space of a drive not there",
       kPc,
       0x21,
       {.ax = 0x3600, .dx = 0x0005},
       {.ax = 0xFFFF, .dx = 0x0005}},
      {"open without a name", kPc, 0x21, {.ax = 0x3D00}, {.ax = 0x0002, .carry = true}},
      {"close", kPc, 0x21, {.ax = 0x3E00, .bx = 5}, {.ax = 0x3E00, .bx = 5}},
      {"no DR-DOS", kPc, 0x21, {.ax = 0x4452}, {.ax = 0x0001, .carry = true}},
      {"removable A", kPc, 0x21, {.ax = 0x4408, .bx = 0x0001}, {.ax = 0x0000, .bx = 0x0001}},
      {"fixed C", kPc, 0x21, {.ax = 0x4408, .bx = 0x0003}, {.ax = 0x0001, .bx = 0x0003}},
      {"a CD-ROM is redirected",
       kPc,
       0x21,
       {.ax = 0x4408, .bx = 0x0004},
       {.ax = 0x0001, .bx = 0x0004, .carry = true}},
      {"no drive E",
       kPc,
       0x21,
       {.ax = 0x4408, .bx = 0x0005},
       {.ax = 0x000F, .bx = 0x0005, .carry = true}},
      {"remote F",
       kPc,
       0x21,
       {.ax = 0x4409, .bx = 0x0006},
       {.ax = 0x4409, .bx = 0x0006, .dx = 0x1000}},
      {"local C",
       kPc,
       0x21,
       {.ax = 0x4409, .bx = 0x0003, .dx = 0xFFFF},
       {.ax = 0x4409, .bx = 0x0003, .dx = 0x0000}},
      {"logical drive map", kPc, 0x21, {.ax = 0x440E, .bx = 0x0003}, {.ax = 0x0000, .bx = 0x0003}},
      {"no geometry of C",
       kPc,
       0x21,
       {.ax = 0x440D, .bx = 0x0003, .cx = 0x0860},
       {.ax = 0x0001, .bx = 0x0003, .cx = 0x0860, .carry = true}},
      {"an IOCTL function not known",
       kPc,
       0x21,
       {.ax = 0x4400, .bx = 0x0003},
       {.ax = 0x0001, .bx = 0x0003, .carry = true}},
      {"list of lists", kPc, 0x21, {.ax = 0x5200}, {.ax = 0x5200, .bx = 0x0026, .es = 0x0116}},
      {"connection number", kPc, 0x21, {.ax = 0xDC00}, {.ax = 0xDC07}},
      {"NetWare shell version",
       kPc,
       0x21,
       {.ax = 0xEA01},
       {.ax = 0xEA01, .bx = 0x031A, .cx = 0x0101}},
      {"an unknown function", kPc, 0x21, {.ax = 0x7300, .carry = true}, {.ax = 0x7300}},
  };
  CheckCalls(cases);
}

TEST(ModelMachineTest, DosServicesOfAnOlderDos) {
  const CallCase cases[] = {
      {"version",
       R"({"dos": {"version": "3.30", "oem": "00h"}})",
       0x21,
       {.ax = 0x3000},
       {.ax = 0x1E03, .bx = 0x0000}},
      {"no true version before DOS 5",
       R"({"dos": {"version": "4.01"}})",
       0x21,
       {.ax = 0x3306},
       {.ax = 0x3306}},
      {"DR-DOS", R"({"dos": {"drdos": "1067h"}})", 0x21, {.ax = 0x4452}, {.ax = 0x1067}},
      {"no NetWare shell", R"({})", 0x21, {.ax = 0xEA01}, {.ax = 0xEA01}},
  };
  CheckCalls(cases);
}

TEST(ModelMachineTest, FirmwareServices) {
  const CallCase cases[] = {
      {"display code",
       R"({"video": {"display_code": 8}})",
       0x10,
       {.ax = 0x1A00},
       {.ax = 0x1A1A, .bx = 0x0008}},
      {"no display code service", R"({})", 0x10, {.ax = 0x1A00}, {.ax = 0x1A00}},
      {"EGA information",
       R"({"video": {"ega": true, "mono": true}})",
       0x10,
       {.ax = 0x1200, .bx = 0x0010},
       {.ax = 0x1200, .bx = 0x0103}},
      {"no EGA", R"({})", 0x10, {.ax = 0x1200, .bx = 0x0010}, {.ax = 0x1200, .bx = 0x0010}},
      {"equipment", R"({"equipment": "4461h"})", 0x11, {}, {.ax = 0x4461}},
      {"memory size", R"({"conventional_kb": 512})", 0x12, {}, {.ax = 512}},
      {"two floppies",
       R"({"floppies": [4, 2]})",
       0x13,
       {.ax = 0x0800, .dx = 0x0001},
       {.ax = 0x0000, .bx = 0x0002, .dx = 0x0002}},
      {"no drive B",
       R"({"floppies": [4]})",
       0x13,
       {.ax = 0x0800, .dx = 0x0001},
       {.ax = 0x0000, .bx = 0x0000, .dx = 0x0001}},
      {"no floppy service",
       R"({"floppy_service": false})",
       0x13,
       {.ax = 0x0800},
       {.ax = 0x0100, .carry = true}},
      {"configuration table",
       R"({"bios": {"model": "FCh"}})",
       0x15,
       {.ax = 0xC000},
       {.ax = 0x0000, .bx = 0xE6F5, .es = 0xF000}},
      {"no configuration service", R"({})", 0x15, {.ax = 0xC000}, {.ax = 0x8600, .carry = true}},
      {"extended memory", R"({"extended_kb": 3072})", 0x15, {.ax = 0x8800}, {.ax = 3072}},
      {"no extended memory service", R"({})", 0x15, {.ax = 0x8800}, {.ax = 0x8600, .carry = true}},
      {"CPTask", R"({"resident": ["CPTASK"]})", 0x16, {.ax = 0xFF80}, {.ax = 0xFF80, .cx = 0x5555}},
      {"PC-Cache",
       R"({"resident": ["PC-CACHE"]})",
       0x16,
       {.ax = 0xFFA5, .cx = 0x1111},
       {.ax = 0xFFA5, .cx = 0x0000}},
      {"no PC-Cache",
       R"({"resident": ["CPTASK"]})",
       0x16,
       {.ax = 0xFFA5, .cx = 0x1111},
       {.ax = 0xFFA5, .cx = 0x1111}},
  };
  CheckCalls(cases);
}

TEST(ModelMachineTest, DriverServices) {
  constexpr const char* kPc = R"({
    "mouse": {"buttons": 3, "type": "serial", "irq": 4, "version": "7.05"},
    "vds": "5145h", "vcpi": "1.0",
    "ems": {"version": "4.0", "total_pages": 256, "free_pages": 100, "handles": 5,
            "frame": "E000h"}
  })";
  const CallCase cases[] = {
      {"mouse reset", kPc, 0x33, {.ax = 0x0000}, {.ax = 0xFFFF, .bx = 3}},
      {"mouse version", kPc, 0x33, {.ax = 0x0024}, {.ax = 0x0024, .bx = 0x0705, .cx = 0x0204}},
      {"no mouse driver", R"({})", 0x33, {.ax = 0x0000}, {.ax = 0x0000}},
      {"VDS", kPc, 0x4B, {.ax = 0x8102}, {.ax = 0x0100, .bx = 0x5145}},
      {"no VDS", R"({})", 0x4B, {.ax = 0x8102}, {.ax = 0x8102, .carry = true}},
      {"EMS frame", kPc, 0x67, {.ax = 0x4100}, {.ax = 0x0000, .bx = 0xE000}},
      {"EMS pages", kPc, 0x67, {.ax = 0x4200}, {.ax = 0x0000, .bx = 100, .dx = 256}},
      {"EMS version", kPc, 0x67, {.ax = 0x4600}, {.ax = 0x0040}},
      {"EMS handles", kPc, 0x67, {.ax = 0x4B00}, {.ax = 0x0000, .bx = 5}},
      {"VCPI", kPc, 0x67, {.ax = 0xDE00}, {.ax = 0x0000, .bx = 0x0100}},
      {"no VCPI", R"({"ems": {}})", 0x67, {.ax = 0xDE00}, {.ax = 0x8400}},
      {"an EMS function not known", kPc, 0x67, {.ax = 0x5000}, {.ax = 0x8400}},
      {"no EMS driver", R"({})", 0x67, {.ax = 0x4100}, {.ax = 0x4100}},
      {"an interrupt nobody answers", kPc, 0x14, {.ax = 0x0300, .carry = true}, {.ax = 0x0300}},
  };
  CheckCalls(cases);
}

TEST(ModelMachineTest, ServicesWithBuffers) {
  ModelMachine machine(ParseProfile(R"({
    "resident": ["SMARTDRV"],
    "video": {"vesa": {"version": "1.2", "memory_blocks": 16}},
    "drives": [{"letter": "C", "geometry": {"cylinders": 1023, "heads": 64, "sectors": 63}}],
    "netware": {"shell": {}, "connection": 5,
                "server": {"name": "ACCOUNTING", "version": "3.11", "connections_supported": 250,
                           "connections_in_use": 37, "max_volumes": 64, "peak_connections": 300},
                "login": {"year": 1996, "month": 5, "day": 17, "hour": 8, "minute": 5,
                          "second": 9, "weekday": 5}}
  })"));

  std::array<std::uint8_t, 0x100> block{};
  Regs r = machine.Int86(0x10, {.ax = 0x4F00}, {{}, block});
  EXPECT_EQ(r.ax, 0x004F);
  EXPECT_EQ(std::string(block.begin(), block.begin() + 4), "VESA");
  EXPECT_EQ(block[4], 2);  // minor, then major
  EXPECT_EQ(block[5], 1);
  EXPECT_EQ(block[0x12], 16);
  EXPECT_EQ(block[0x13], 0);

  std::array<std::uint8_t, 9> name{'S', 'M', 'A', 'R', 'T', 'A', 'A', 'R', 0};
  r = machine.Int86(0x21, {.ax = 0x3D00}, {name, {}});
  EXPECT_FALSE(r.carry);
  EXPECT_EQ(r.ax, 5);  // a handle
  std::array<std::uint8_t, 9> other{'C', 'O', 'N', 'F', 'I', 'G', 0, 0, 0};
  r = machine.Int86(0x21, {.ax = 0x3D00}, {other, {}});
  EXPECT_TRUE(r.carry);
  EXPECT_EQ(r.ax, 2);  // file not found

  std::array<std::uint8_t, 0x20> parameters{};
  r = machine.Int86(0x21, {.ax = 0x440D, .bx = 3, .cx = 0x0860}, {parameters, {}});
  EXPECT_FALSE(r.carry);
  EXPECT_EQ(parameters[0x04] | (parameters[0x05] << 8), 1023);
  EXPECT_EQ(parameters[0x14] | (parameters[0x15] << 8), 63);
  EXPECT_EQ(parameters[0x16] | (parameters[0x17] << 8), 64);

  std::array<std::uint8_t, 3> server_request{0, 0, 0x11};
  std::array<std::uint8_t, 0x80> reply{};
  reply.fill(0xEE);
  r = machine.Int86(0x21, {.ax = 0xE300}, {server_request, reply});
  EXPECT_EQ(r.ax, 0xE300);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&reply[2])), "ACCOUNTING");
  EXPECT_EQ(reply[0x32], 3);
  EXPECT_EQ(reply[0x33], 11);
  EXPECT_EQ(reply[0x34] << 8 | reply[0x35], 250);  // high byte first
  EXPECT_EQ(reply[0x36] << 8 | reply[0x37], 37);
  EXPECT_EQ(reply[0x38] << 8 | reply[0x39], 64);
  EXPECT_EQ(reply[0x3D] << 8 | reply[0x3E], 300);
  EXPECT_EQ(reply[0], 0xEE);  // the reply's length word is the caller's

  std::array<std::uint8_t, 4> login_request{0, 0, 0x16, 5};
  reply.fill(0);
  r = machine.Int86(0x21, {.ax = 0xE300}, {login_request, reply});
  EXPECT_EQ(r.ax, 0xE300);
  EXPECT_EQ(std::vector<int>(reply.begin() + 0x38, reply.begin() + 0x3F),
            (std::vector<int>{96, 5, 17, 8, 5, 9, 5}));
  login_request[3] = 6;  // another station's connection
  r = machine.Int86(0x21, {.ax = 0xE300}, {login_request, reply});
  EXPECT_EQ(r.ax, 0xE3FF);
}

TEST(ModelMachineTest, StackerAnswersItsChecksAndMarksItsDrive) {
  ModelMachine machine(ParseProfile(R"({
    "stacker": true, "drives": [{"letter": "C"}, {"letter": "D", "type": "stacker"}]
  })"));
  std::array<std::uint8_t, 16> buffer{};
  const Regs r = machine.AbsoluteDiskRead({.ax = 0xCDCD, .carry = true}, buffer);
  EXPECT_FALSE(r.carry);
  EXPECT_EQ(buffer[0] | buffer[1] << 8, 0xCDCD);
  EXPECT_EQ(buffer[2] | buffer[3] << 8, 1);
  const std::uint16_t offset = buffer[4] | buffer[5] << 8;
  const std::uint16_t segment = buffer[6] | buffer[7] << 8;
  EXPECT_EQ(PeekWord(machine, segment, offset), 0xA55A);
  const auto flag = static_cast<std::uint16_t>(offset + 0x3E);
  EXPECT_EQ(machine.Peek(segment, flag), 0xFF);
  machine.Int86(0x21, {.ax = 0x4408, .bx = 4});
  EXPECT_EQ(machine.Peek(segment, flag), 3);  // drive D, counted from A = 0

  ModelMachine plain(ParseProfile("{}"));
  const Regs refused = plain.AbsoluteDiskRead({.ax = 0xCDCD}, buffer);
  EXPECT_TRUE(refused.carry);
  EXPECT_EQ(refused.ax, 0x0201);
}

TEST(ModelMachineTest, MemoryWrittenByCallersOutlivesANewDescription) {
  ModelMachine machine(ParseProfile(R"({"bios": {"model": "FCh"}})"));
  machine.Poke(0x9000, 0x0010, 0x42);
  EXPECT_EQ(machine.Peek(0xF000, 0xFFFE), 0xFC);
  machine.SetModel(ParseProfile(R"({"bios": {"model": "F8h"}})"));
  EXPECT_EQ(machine.Peek(0xF000, 0xFFFE), 0xF8);
  EXPECT_EQ(machine.Peek(0x9000, 0x0010), 0x42);
}

}  // namespace
}  // namespace vk
