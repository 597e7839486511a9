#include "machine/profile_machine.hpp"

#include <gtest/gtest.h>

#include <string>

#include "sysinfo/probes/system_probes.hpp"

namespace vk {
namespace {

TEST(ProfileLoaderTest, FaultsAreNamed) {
  struct Case {
    const char* json;
    const char* names;
  };
  const Case cases[] = {
      {"[1]", "a profile is a JSON object"},
      {"{\"bios\": {\"model\": \"FCh\",}", "not valid JSON"},
      {"{\"procesor\": \"80386\"}", "unknown field \"procesor\""},
      {"{\"processor\": \"Z80\"}", "\"Z80\" is not one of"},
      {"{\"bios\": {\"model\": \"XYh\"}}", "bios.model: not a number"},
      {"{\"bios\": {\"model\": 256}}", "bios.model: out of range"},
      {"{\"dos\": {\"version\": \"six\"}}", "dos.version: a version is written as major.minor"},
      {"{\"resident\": [\"EMM386\"]}", "unknown program \"EMM386\""},
      {"{\"drives\": [{\"type\": \"fixed\"}]}", "needs a letter"},
      {"{\"drives\": [{\"letter\": \"C\", \"type\": \"ram\"}]}", "drive C.type"},
      {"{\"ems\": {\"version\": \"4.10\"}}", "ems.version: one digit each"},
      {"{\"memory\": {\"F000\": 1}}", "SSSS:OOOO"},
  };
  for (const Case& c : cases) {
    try {
      ParseProfile(c.json);
      ADD_FAILURE() << c.json << " loaded";
    } catch (const ProfileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos)
          << c.json << " gave: " << e.what();
    }
  }
}

// Every section names the field at fault, by its place in the profile; the
// first fault in reading order is the one reported.
TEST(ProfileLoaderTest, EachSectionNamesTheFieldAtFault) {
  const std::string long_name(48, 'S');
  const struct {
    std::string json;
    const char* message;
  } cases[] = {
      {R"({"bios": []})", "bios: must be an object"},
      {R"({"bios": {"modle": 1}})", "bios: unknown field \"modle\""},
      {R"({"bios": {"submodel": -1}})", "bios.submodel: out of range 0 to 255"},
      {R"({"bios": {"config_service": 1}})", "bios.config_service: must be true or false"},
      {R"({"bios": {"date": "01/02/1993"}})", "bios.date: at most 8 characters"},
      {R"({"bios": {"keyboard_flags3": "10"}, "equipment": "1 0000h"})",
       "equipment: not a number: \"1 0000h\""},
      {R"({"conventional_kb": 65536})", "conventional_kb: out of range 0 to 65535"},
      {R"({"extended_kb": true})", "extended_kb: must be a number"},
      {R"({"cmos": []})", "cmos: must be an object of cells"},
      {R"({"cmos": {"80h": 1}})", "cmos: out of range 0 to 127"},
      {R"({"cmos": {"30h": "1FFh"}})", "cmos.30h: out of range 0 to 255"},
      {R"({"coprocessor": "80487"})",
       "coprocessor: \"80487\" is not one of none, 8087, 80287, 80387, internal"},
      {R"({"program_free_kb": "600"})", "program_free_kb: must be a number of KB up to 1024"},
      {R"({"dos": {"oem": 300}})", "dos.oem: out of range 0 to 255"},
      {R"({"dos": {"high": "yes"}})", "dos.high: must be true or false"},
      {R"({"resident": "ANSI.SYS"})", "resident: must be a list of names"},
      {R"({"resident": [1]})", "resident: must be a text"},
      {R"({"4dos": "4"})", "4dos: a version is written as major.minor, not \"4\""},
      {R"({"windows": {"mode": "386"}})", "windows.mode: \"386\" is not one of enhanced, standard"},
      {R"({"windows": {"version": "3.1000"}})",
       "windows.version: a version is written as major.minor, not \"3.1000\""},
      {R"({"desqview": "2.0"})", "desqview: not a number: \"2.0\""},
      {R"({"mscdex": "256.0"})", "mscdex: version out of range"},
      {R"({"stacker": 1})", "stacker: must be true or false"},
      {R"({"netbios": "on"})", "netbios: must be true or false"},
      {R"({"xms": {"free_kb": -1}})", "xms.free_kb: out of range 0 to 65535"},
      {R"({"xms": {"hma": 1}})", "xms.hma: must be true or false"},
      {R"({"ems": {"frame": "G000h"}})", "ems.frame: not a number: \"G000h\""},
      {R"({"dpmi": 0.9})", "dpmi: must be a text"},
      {R"({"vcpi": "1"})", "vcpi: a version is written as major.minor, not \"1\""},
      {R"({"vds": "0x"})", "vds: not a number: \"0x\""},
      {R"({"mouse": {"type": "usb"}})",
       "mouse.type: \"usb\" is not one of bus, serial, inport, ps2, hp"},
      {R"({"mouse": {"type": "300"}})", "mouse.type: out of range 0 to 255"},
      {R"({"mouse": {"irq": 256, "version": "x"}})", "mouse.irq: out of range 0 to 255"},
      {R"({"floppy_service": "no"})", "floppy_service: must be true or false"},
      {R"({"floppies": [1, 2, 3]})", "floppies: a list of up to two BIOS drive types"},
      {R"({"floppies": [256]})", "floppies: out of range 0 to 255"},
      {R"({"current_drive": "CD"})", "current_drive: a drive letter is written \"C\" or \"C:\""},
      {R"({"last_drive": 256})", "last_drive: out of range 0 to 255"},
      {R"({"last_drive": ""})", "last_drive: not a number: \"\""},
      {R"({"drives": {}})", "drives: must be a list"},
      {R"({"drives": [{"letter": "C", "size": 1}]})", "drives[]: unknown field \"size\""},
      {R"({"drives": [{"letter": "1"}]})",
       "drives[].letter: a drive letter is written \"C\" or \"C:\""},
      {R"({"drives": [{"letter": "d:", "geometry": {"heads": 70000}}]})",
       "drive D.heads: out of range 0 to 65535"},
      {R"({"drives": [{"letter": "C", "geometry": {"tracks": 1}}]})",
       "drive C.geometry: unknown field \"tracks\""},
      {R"({"drives": [{"letter": "C", "space": {"free_clusters": "x"}}]})",
       "drive C.free_clusters: not a number: \"x\""},
      {R"({"video": {"crt_port": "3D4"}})", "video.crt_port: not a number: \"3D4\""},
      {R"({"video": {"vesa": {"memory_blocks": -2}}})",
       "video.vesa.memory_blocks: out of range 0 to 65535"},
      {R"({"video": {"vesa": {"version": "x.y"}}})",
       "video.vesa.version: a version is written as major.minor, not \"x.y\""},
      {R"({"netware": []})", "netware: must be an object"},
      {R"({"netware": {"shell": {"memory": "high"}}})",
       "netware.shell.memory: \"high\" is not one of conventional, expanded, extended"},
      {R"({"netware": {"shell": {"revision": 256}}})",
       "netware.shell.revision: out of range 0 to 255"},
      {R"({"netware": {"connection": -1}})", "netware.connection: out of range 0 to 255"},
      {R"({"netware": {"server": {"name": ")" + long_name + R"("}}})",
       "netware.server.name: at most 47 characters"},
      {R"({"netware": {"server": {"max_volumes": 70000}}})",
       "netware.server.max_volumes: out of range 0 to 65535"},
      {R"({"netware": {"login": {"year": 96}}})", "netware.login: needs month"},
      {R"({"netware": {"login": {"year": 96, "month": 13, "day": 1, "hour": 0, "minute": 0,
                                  "second": 0}}})",
       "netware.login.month: out of range 1 to 12"},
      {R"({"netware": {"login": {"year": 96, "month": 1, "day": 1, "hour": 0, "minute": 0,
                                  "second": 0, "weekday": 7}}})",
       "netware.login.weekday: out of range 0 to 6"},
      {R"({"memory": []})", "memory: must be an object of addresses"},
      {R"({"memory": {"F000:FFFE": "100h"}})", "memory.F000:FFFE: out of range 0 to 255"},
      {R"({"memory": {"F000:1FFFF": 1}})", "memory.F000:1FFFF: out of range 0 to 65535"},
      // The sections are read in one order, whatever the order of the text.
      {R"({"memory": [], "video": {"ega": 1}, "bios": {"model": 300}})",
       "bios.model: out of range 0 to 255"},
      {R"({"netware": [], "drives": {}})", "drives: must be a list"},
      // An unknown field is found before any section is read.
      {R"({"bios": {"model": 300}, "zzz": 1})", "profile: unknown field \"zzz\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      ParseProfile(c.json);
      ADD_FAILURE() << "loaded";
    } catch (const ProfileError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(ProfileLoaderTest, NoErrorOfTheJsonLibraryGetsThrough) {
  const struct {
    std::string json;
    const char* names;
  } cases[] = {
      {R"({"name": 1e400})", "not valid JSON: number overflow"},
      {R"({"name": -1e400})", "not valid JSON: number overflow"},
      {R"({"conventional_kb": 18446744073709551616})", "conventional_kb: must be a number"},
      {R"({"bios": {"model": 1e400}})", "not valid JSON"},
      {R"({"program_free_kb": 1e308})", "program_free_kb: must be a number of KB up to 1024"},
      {std::string(100000, '[') + std::string(100000, ']'), "a profile is a JSON object"},
      {std::string(200000, '['), "not valid JSON"},
      {"ÿþ{}", "not valid JSON"},
      {std::string("{\"name\": \"a\0b\"}", 15), "not valid JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json.substr(0, 40));
    try {
      ParseProfile(c.json);
      ADD_FAILURE() << "loaded";
    } catch (const ProfileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos) << e.what();
    }
  }
}

TEST(ProfileLoaderTest, NumbersVersionsAndRawMemory) {
  const PcModel m = ParseProfile(R"({
    "bios": {"model": "0xF8", "submodel": 94, "config_service": false},
    "dos": {"version": "3.31", "drdos": "1072h"},
    "memory": {"F000:FFF5": ["31h", "32h"], "0040:0096": "10h"},
    "last_drive": "Z"
  })");
  EXPECT_FALSE(m.config.has_value());
  EXPECT_EQ(m.rom_model, 0xF8);
  EXPECT_EQ(m.dos.major, 3);
  EXPECT_EQ(m.dos.minor, 31);
  EXPECT_EQ(m.drdos, 0x1072);
  EXPECT_EQ(m.last_drive, 26);
  ProfileMachine machine(m);
  EXPECT_EQ(machine.Peek(0xFFFF, 0x0005), '1');
  EXPECT_EQ(machine.Peek(0xF000, 0xFFF6), '2');
  SystemProbes probes(machine);
  EXPECT_EQ(probes.DrDosCode(), 0x72);
  int model = 0, submodel = 0, revision = 0;
  probes.BiosModelBytes(model, submodel, revision);
  EXPECT_EQ(model, 0xF8);
  EXPECT_EQ(submodel, 0);  // without the configuration service
}

TEST(ProfileMachineTest, ProcessorAndCoprocessorAnswerTheirTests) {
  struct Case {
    const char* processor;
    const char* coprocessor;
    int type, fpu;
  };
  const Case cases[] = {{"V20", "none", 1, 0},      {"8088", "8087", 2, 1},
                        {"80186", "8087", 3, 1},    {"80286", "80287", 4, 2},
                        {"80386", "80387", 5, 3},   {"80386", "80287", 5, 2},
                        {"80486", "internal", 6, 3}};
  for (const Case& c : cases) {
    ProfileMachine machine(ParseProfile(std::string("{\"processor\": \"") + c.processor +
                                        "\", \"coprocessor\": \"" + c.coprocessor + "\"}"));
    SystemProbes probes(machine);
    EXPECT_EQ(probes.ProcessorType(), c.type) << c.processor;
    EXPECT_EQ(probes.CoprocessorType(), c.fpu) << c.processor << " " << c.coprocessor;
  }
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

TEST(ProfileNameTest, OnlyAProfileThatLoadsIsDescribed) {
  const struct {
    const char* json;
    const char* name;  // null: ProfileError
  } cases[] = {
      {R"({"name": "AT 286", "processor": "80286"})", "AT 286"},
      {R"({"notes": "no name"})", ""},
      {R"({"name": 286})", ""},
      {R"({"name": "Broken", "procesor": "8088"})", nullptr},
      {R"({"name": "Cut)", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    if (c.name == nullptr) {
      EXPECT_THROW(ProfileName(c.json), ProfileError);
    } else {
      EXPECT_EQ(ProfileName(c.json), c.name);
    }
  }
}

}  // namespace
}  // namespace vk
