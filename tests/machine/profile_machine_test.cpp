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
