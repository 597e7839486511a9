#include "machine/profile_machine.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>

namespace vk {

namespace {

using Json = nlohmann::json;

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw ProfileError(where + ": " + what);
}

void AllowKeys(const Json& object, const std::string& where,
               std::initializer_list<std::string_view> allowed) {
  if (!object.is_object()) Fail(where, "must be an object");
  for (const auto& [key, value] : object.items()) {
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
      Fail(where, "unknown field \"" + key + "\"");
    }
  }
}

// An integer: a JSON number, or a text in decimal, "0x1F" or "1Fh".
long long Integer(const Json& j, const std::string& where, long long low, long long high) {
  long long value = 0;
  if (j.is_number_integer()) {
    value = j.get<long long>();
  } else if (j.is_string()) {
    std::string text = j.get<std::string>();
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
      text = text.substr(2);
      base = 16;
    } else if (!text.empty() && (text.back() == 'h' || text.back() == 'H')) {
      text.pop_back();
      base = 16;
    }
    std::size_t used = 0;
    try {
      value = std::stoll(text, &used, base);
    } catch (const std::exception&) {
      used = 0;
    }
    if (text.empty() || used != text.size())
      Fail(where, "not a number: \"" + j.get<std::string>() + "\"");
  } else {
    Fail(where, "must be a number");
  }
  if (value < low || value > high) {
    Fail(where, "out of range " + std::to_string(low) + " to " + std::to_string(high));
  }
  return value;
}

std::uint8_t Byte(const Json& j, const std::string& where) {
  return static_cast<std::uint8_t>(Integer(j, where, 0, 0xFF));
}
std::uint16_t Word(const Json& j, const std::string& where) {
  return static_cast<std::uint16_t>(Integer(j, where, 0, 0xFFFF));
}
bool Flag(const Json& j, const std::string& where) {
  if (!j.is_boolean()) Fail(where, "must be true or false");
  return j.get<bool>();
}
std::string Text(const Json& j, const std::string& where) {
  if (!j.is_string()) Fail(where, "must be a text");
  return j.get<std::string>();
}

// "major.minor" with the minor as written: "3.10" is 3 and 10, "4.0" is 4 and 0.
Version ParseVersion(const Json& j, const std::string& where) {
  const std::string text = Text(j, where);
  const std::size_t dot = text.find('.');
  auto digits = [](std::string_view s) {
    return !s.empty() && s.size() <= 3 && std::all_of(s.begin(), s.end(), [](char c) {
      return std::isdigit(static_cast<unsigned char>(c));
    });
  };
  if (dot == std::string::npos || !digits(std::string_view(text).substr(0, dot)) ||
      !digits(std::string_view(text).substr(dot + 1))) {
    Fail(where, "a version is written as major.minor, not \"" + text + "\"");
  }
  const Version v{std::stoi(text.substr(0, dot)), std::stoi(text.substr(dot + 1))};
  if (v.major > 255 || v.minor > 255) Fail(where, "version out of range");
  return v;
}

template <typename T>
T Choice(const Json& j, const std::string& where,
         std::initializer_list<std::pair<std::string_view, T>> choices) {
  const std::string text = Text(j, where);
  for (const auto& [name, value] : choices) {
    if (name == text) return value;
  }
  std::string names;
  for (const auto& [name, value] : choices)
    names += (names.empty() ? "" : ", ") + std::string(name);
  Fail(where, "\"" + text + "\" is not one of " + names);
}

char DriveLetter(const Json& j, const std::string& where) {
  const std::string text = Text(j, where);
  if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0])) ||
      (text.size() > 1 && text != std::string{text[0], ':'})) {
    Fail(where, "a drive letter is written \"C\" or \"C:\"");
  }
  return static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
}

// "SSSS:OOOO" in hexadecimal.
std::uint32_t Address(const std::string& text, const std::string& where) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) Fail(where, "an address is written SSSS:OOOO");
  const auto segment = Word(Json(text.substr(0, colon) + "h"), where);
  const auto offset = Word(Json(text.substr(colon + 1) + "h"), where);
  return ((static_cast<std::uint32_t>(segment) << 4) + offset) & 0xFFFFF;
}

constexpr std::string_view kResidentNames[] = {
    "ANSI.SYS", "APPEND",    "ASSIGN",   "DISPLAY.SYS",  "DOSKEY",   "DRIVER.SYS", "EGA.SYS",
    "GRAFTABL", "GRAPHICS",  "KEYB",     "NLSFUNC",      "PRINT",    "SHARE",      "SHELLB",
    "XMS2EMS",  "DOSSHELL",  "CPTASK",   "TASKMAX",      "SMARTDRV", "PC-CACHE",   "PC-KWIK",
    "NCACHE",   "HYPERDISK", "DBLSPACE", "SPACEMANAGER", "IPX"};

void ReadBios(const Json& j, PcModel& m) {
  AllowKeys(
      j, "bios",
      {"model", "submodel", "revision", "feature1", "config_service", "date", "keyboard_flags3"});
  PcModel::ConfigTable table;
  if (j.contains("model")) table.model = Byte(j["model"], "bios.model");
  if (j.contains("submodel")) table.submodel = Byte(j["submodel"], "bios.submodel");
  if (j.contains("revision")) table.revision = Byte(j["revision"], "bios.revision");
  if (j.contains("feature1")) table.feature1 = Byte(j["feature1"], "bios.feature1");
  m.rom_model = table.model;
  if (!j.contains("config_service") || Flag(j["config_service"], "bios.config_service")) {
    m.config = table;
  }
  if (j.contains("date")) {
    m.bios_date = Text(j["date"], "bios.date");
    if (m.bios_date.size() > 8) Fail("bios.date", "at most 8 characters");
  }
  if (j.contains("keyboard_flags3"))
    m.keyboard_flags3 = Byte(j["keyboard_flags3"], "bios.keyboard_flags3");
}

void ReadDos(const Json& j, PcModel& m) {
  AllowKeys(j, "dos", {"version", "oem", "drdos", "high", "multiplex"});
  if (j.contains("version")) m.dos = ParseVersion(j["version"], "dos.version");
  if (j.contains("oem")) m.oem = Byte(j["oem"], "dos.oem");
  if (j.contains("drdos")) m.drdos = Word(j["drdos"], "dos.drdos");
  if (j.contains("high")) m.dos_high = Flag(j["high"], "dos.high");
  if (j.contains("multiplex")) m.multiplex = Flag(j["multiplex"], "dos.multiplex");
}

void ReadResident(const Json& j, PcModel& m) {
  if (!j.is_array()) Fail("resident", "must be a list of names");
  for (const Json& item : j) {
    const std::string name = Text(item, "resident");
    if (std::find(std::begin(kResidentNames), std::end(kResidentNames), name) ==
        std::end(kResidentNames)) {
      Fail("resident", "unknown program \"" + name + "\"");
    }
    m.resident.insert(name);
  }
}

void ReadMemoryManagers(const Json& j, PcModel& m) {
  if (j.contains("xms")) {
    const Json& x = j["xms"];
    AllowKeys(x, "xms", {"version", "revision", "free_kb", "largest_kb", "hma", "a20"});
    PcModel::Xms xms;
    if (x.contains("version")) xms.version = ParseVersion(x["version"], "xms.version");
    if (x.contains("revision")) xms.revision = ParseVersion(x["revision"], "xms.revision");
    if (x.contains("free_kb")) xms.free_kb = Word(x["free_kb"], "xms.free_kb");
    if (x.contains("largest_kb")) xms.largest_kb = Word(x["largest_kb"], "xms.largest_kb");
    if (x.contains("hma")) xms.hma = Flag(x["hma"], "xms.hma");
    if (x.contains("a20")) xms.a20 = Flag(x["a20"], "xms.a20");
    m.xms = xms;
  }
  if (j.contains("ems")) {
    const Json& e = j["ems"];
    AllowKeys(e, "ems", {"version", "total_pages", "free_pages", "handles", "frame"});
    PcModel::Ems ems;
    if (e.contains("version")) ems.version = ParseVersion(e["version"], "ems.version");
    if (ems.version.major > 9 || ems.version.minor > 9) Fail("ems.version", "one digit each");
    if (e.contains("total_pages")) ems.total_pages = Word(e["total_pages"], "ems.total_pages");
    if (e.contains("free_pages")) ems.free_pages = Word(e["free_pages"], "ems.free_pages");
    if (e.contains("handles")) ems.handles = Word(e["handles"], "ems.handles");
    if (e.contains("frame")) ems.frame = Word(e["frame"], "ems.frame");
    m.ems = ems;
  }
  if (j.contains("dpmi")) m.dpmi = ParseVersion(j["dpmi"], "dpmi");
  if (j.contains("vcpi")) m.vcpi = ParseVersion(j["vcpi"], "vcpi");
  if (j.contains("vds")) m.vds = Word(j["vds"], "vds");
}

void ReadMouse(const Json& j, PcModel& m) {
  AllowKeys(j, "mouse", {"buttons", "type", "irq", "version"});
  PcModel::Mouse mouse;
  if (j.contains("buttons")) mouse.buttons = Word(j["buttons"], "mouse.buttons");
  if (j.contains("type")) {
    mouse.type = j["type"].is_string() &&
                         !std::isdigit(static_cast<unsigned char>(j["type"].get<std::string>()[0]))
                     ? Choice<std::uint8_t>(
                           j["type"], "mouse.type",
                           {{"bus", 1}, {"serial", 2}, {"inport", 3}, {"ps2", 4}, {"hp", 5}})
                     : Byte(j["type"], "mouse.type");
  }
  if (j.contains("irq")) mouse.irq = Byte(j["irq"], "mouse.irq");
  if (j.contains("version")) mouse.version = ParseVersion(j["version"], "mouse.version");
  m.mouse = mouse;
}

void ReadDrives(const Json& j, PcModel& m) {
  if (!j.is_array()) Fail("drives", "must be a list");
  for (const Json& d : j) {
    AllowKeys(d, "drives[]", {"letter", "type", "geometry", "space"});
    PcModel::Drive drive;
    if (!d.contains("letter")) Fail("drives[]", "needs a letter");
    drive.letter = DriveLetter(d["letter"], "drives[].letter");
    const std::string where = std::string("drive ") + drive.letter;
    if (d.contains("type")) {
      using Kind = PcModel::DriveKind;
      drive.kind = Choice<Kind>(d["type"], where + ".type",
                                {{"fixed", Kind::kFixed},
                                 {"removable", Kind::kRemovable},
                                 {"cdrom", Kind::kCdrom},
                                 {"remote", Kind::kRemote},
                                 {"dblspace", Kind::kDoubleSpace},
                                 {"stacker", Kind::kStacker}});
    }
    if (d.contains("geometry")) {
      const Json& g = d["geometry"];
      AllowKeys(g, where + ".geometry", {"cylinders", "heads", "sectors"});
      drive.geometry = PcModel::Geometry{Word(g.value("cylinders", Json(0)), where + ".cylinders"),
                                         Word(g.value("heads", Json(0)), where + ".heads"),
                                         Word(g.value("sectors", Json(0)), where + ".sectors")};
    }
    if (d.contains("space")) {
      const Json& s = d["space"];
      AllowKeys(s, where + ".space",
                {"sectors_per_cluster", "bytes_per_sector", "free_clusters", "total_clusters"});
      drive.space = PcModel::Space{
          Word(s.value("sectors_per_cluster", Json(0)), where + ".sectors_per_cluster"),
          Word(s.value("free_clusters", Json(0)), where + ".free_clusters"),
          Word(s.value("bytes_per_sector", Json(512)), where + ".bytes_per_sector"),
          Word(s.value("total_clusters", Json(0)), where + ".total_clusters")};
    }
    m.drives.push_back(drive);
  }
}

void ReadVideo(const Json& j, PcModel& m) {
  AllowKeys(j, "video", {"display_code", "ega", "mono", "crt_port", "hercules", "vesa"});
  if (j.contains("display_code")) m.display_code = Byte(j["display_code"], "video.display_code");
  if (j.contains("ega")) m.ega_service = Flag(j["ega"], "video.ega");
  if (j.contains("mono")) m.ega_mono = Flag(j["mono"], "video.mono");
  if (j.contains("crt_port")) m.crt_port = Word(j["crt_port"], "video.crt_port");
  if (j.contains("hercules")) m.hercules = Flag(j["hercules"], "video.hercules");
  if (j.contains("vesa")) {
    const Json& v = j["vesa"];
    AllowKeys(v, "video.vesa", {"version", "memory_blocks"});
    PcModel::Vesa vesa;
    if (v.contains("version")) vesa.version = ParseVersion(v["version"], "video.vesa.version");
    if (v.contains("memory_blocks"))
      vesa.memory_blocks = Word(v["memory_blocks"], "video.vesa.memory_blocks");
    m.vesa = vesa;
  }
}

void ReadNetware(const Json& j, PcModel& m) {
  AllowKeys(j, "netware", {"shell", "connection", "server", "login"});
  if (j.contains("shell")) {
    const Json& s = j["shell"];
    AllowKeys(s, "netware.shell", {"version", "revision", "memory"});
    PcModel::Shell shell;
    if (s.contains("version")) {
      const Version v = ParseVersion(s["version"], "netware.shell.version");
      shell.major = v.major;
      shell.minor = v.minor;
    }
    if (s.contains("revision")) shell.revision = Byte(s["revision"], "netware.shell.revision");
    if (s.contains("memory")) {
      shell.memory = Choice<int>(s["memory"], "netware.shell.memory",
                                 {{"conventional", 0}, {"expanded", 1}, {"extended", 2}});
    }
    m.netware_shell = shell;
  }
  if (j.contains("connection")) m.connection = Byte(j["connection"], "netware.connection");
  if (j.contains("server")) {
    const Json& s = j["server"];
    AllowKeys(s, "netware.server",
              {"name", "version", "connections_supported", "connections_in_use", "max_volumes",
               "peak_connections"});
    PcModel::Server server;
    if (s.contains("name")) server.name = Text(s["name"], "netware.server.name");
    if (server.name.size() > 47) Fail("netware.server.name", "at most 47 characters");
    if (s.contains("version")) {
      const Version v = ParseVersion(s["version"], "netware.server.version");
      server.version = v.major;
      server.subversion = v.minor;
    }
    auto count = [&](const char* key) {
      return s.contains(key) ? Word(s[key], std::string("netware.server.") + key) : 0;
    };
    server.connections_supported = count("connections_supported");
    server.connections_in_use = count("connections_in_use");
    server.max_volumes = count("max_volumes");
    server.peak_connections = count("peak_connections");
    m.server = server;
  }
  if (j.contains("login")) {
    const Json& t = j["login"];
    AllowKeys(t, "netware.login", {"year", "month", "day", "hour", "minute", "second", "weekday"});
    auto field = [&](const char* key, int low, int high) {
      if (!t.contains(key)) Fail("netware.login", std::string("needs ") + key);
      return static_cast<int>(Integer(t[key], std::string("netware.login.") + key, low, high));
    };
    m.login = PcModel::Login{field("year", 0, 9999),
                             field("month", 1, 12),
                             field("day", 1, 31),
                             field("hour", 0, 23),
                             field("minute", 0, 59),
                             field("second", 0, 59),
                             t.contains("weekday") ? field("weekday", 0, 6) : 0};
  }
}

// The library's own words, without its "[json.exception.type.nnn] " prefix.
std::string LibraryMessage(const Json::exception& e) {
  const std::string_view what = e.what();
  const std::size_t end = what.starts_with("[json.exception.") ? what.find("] ") : what.npos;
  return std::string(end == what.npos ? what : what.substr(end + 2));
}

PcModel ReadProfile(const Json& j) {
  if (!j.is_object()) throw ProfileError("a profile is a JSON object");
  for (const auto& [key, value] : j.items()) {
    static constexpr std::string_view kTopLevel[] = {"name",
                                                     "notes",
                                                     "bios",
                                                     "equipment",
                                                     "conventional_kb",
                                                     "extended_kb",
                                                     "cmos",
                                                     "processor",
                                                     "coprocessor",
                                                     "program_free_kb",
                                                     "dos",
                                                     "resident",
                                                     "4dos",
                                                     "windows",
                                                     "desqview",
                                                     "mscdex",
                                                     "stacker",
                                                     "netbios",
                                                     "xms",
                                                     "ems",
                                                     "dpmi",
                                                     "vcpi",
                                                     "vds",
                                                     "mouse",
                                                     "floppies",
                                                     "floppy_service",
                                                     "current_drive",
                                                     "last_drive",
                                                     "drives",
                                                     "video",
                                                     "netware",
                                                     "memory"};
    if (std::find(std::begin(kTopLevel), std::end(kTopLevel), key) == std::end(kTopLevel)) {
      Fail("profile", "unknown field \"" + key + "\"");
    }
  }
  PcModel m;
  if (j.contains("bios")) ReadBios(j["bios"], m);
  if (j.contains("equipment")) m.equipment = Word(j["equipment"], "equipment");
  if (j.contains("conventional_kb"))
    m.conventional_kb = Word(j["conventional_kb"], "conventional_kb");
  if (j.contains("extended_kb")) m.int15_extended_kb = Word(j["extended_kb"], "extended_kb");
  if (j.contains("cmos")) {
    if (!j["cmos"].is_object()) Fail("cmos", "must be an object of cells");
    for (const auto& [cell, value] : j["cmos"].items()) {
      m.cmos[static_cast<std::uint8_t>(Integer(Json(cell), "cmos", 0, 0x7F))] =
          Byte(value, "cmos." + cell);
    }
  }
  if (j.contains("processor")) {
    m.processor = Choice<int>(j["processor"], "processor",
                              {{"V20", 1},
                               {"8088", 2},
                               {"8086", 2},
                               {"80186", 3},
                               {"80286", 4},
                               {"80386", 5},
                               {"80486", 6},
                               {"newer", 6}});
  }
  if (j.contains("coprocessor")) {
    m.coprocessor =
        Choice<int>(j["coprocessor"], "coprocessor",
                    {{"none", 0}, {"8087", 1}, {"80287", 2}, {"80387", 3}, {"internal", 3}});
  }
  if (j.contains("program_free_kb")) {
    if (!j["program_free_kb"].is_number() || j["program_free_kb"].get<double>() < 0 ||
        j["program_free_kb"].get<double>() > 1024) {
      Fail("program_free_kb", "must be a number of KB up to 1024");
    }
    m.program_free_bytes =
        static_cast<std::uint32_t>(std::llround(j["program_free_kb"].get<double>() * 1024));
  }
  if (j.contains("dos")) ReadDos(j["dos"], m);
  if (j.contains("resident")) ReadResident(j["resident"], m);
  if (j.contains("4dos")) m.four_dos = ParseVersion(j["4dos"], "4dos");
  if (j.contains("windows")) {
    const Json& w = j["windows"];
    AllowKeys(w, "windows", {"version", "mode"});
    PcModel::Windows windows;
    if (w.contains("version")) windows.version = ParseVersion(w["version"], "windows.version");
    if (w.contains("mode")) {
      windows.enhanced =
          Choice<bool>(w["mode"], "windows.mode", {{"enhanced", true}, {"standard", false}});
    }
    m.windows = windows;
  }
  if (j.contains("desqview")) m.desqview_bx = Word(j["desqview"], "desqview");
  if (j.contains("mscdex")) m.mscdex = ParseVersion(j["mscdex"], "mscdex");
  if (j.contains("stacker")) m.stacker = Flag(j["stacker"], "stacker");
  if (j.contains("netbios")) m.netbios = Flag(j["netbios"], "netbios");
  ReadMemoryManagers(j, m);
  if (j.contains("mouse")) ReadMouse(j["mouse"], m);
  if (j.contains("floppy_service")) m.floppy_service = Flag(j["floppy_service"], "floppy_service");
  if (j.contains("floppies")) {
    if (!j["floppies"].is_array() || j["floppies"].size() > 2)
      Fail("floppies", "a list of up to two BIOS drive types");
    for (const Json& t : j["floppies"]) m.floppies.push_back(Byte(t, "floppies"));
  }
  if (j.contains("current_drive"))
    m.current_drive = DriveLetter(j["current_drive"], "current_drive");
  if (j.contains("last_drive")) {
    m.last_drive =
        j["last_drive"].is_string() &&
                std::isalpha(static_cast<unsigned char>(j["last_drive"].get<std::string>()[0]))
            ? DriveLetter(j["last_drive"], "last_drive") - 'A' + 1
            : static_cast<int>(Integer(j["last_drive"], "last_drive", 0, 255));
  }
  if (j.contains("drives")) ReadDrives(j["drives"], m);
  if (j.contains("video")) ReadVideo(j["video"], m);
  if (j.contains("netware")) ReadNetware(j["netware"], m);
  if (j.contains("memory")) {
    if (!j["memory"].is_object()) Fail("memory", "must be an object of addresses");
    for (const auto& [address, bytes] : j["memory"].items()) {
      std::uint32_t at = Address(address, "memory." + address);
      const Json list = bytes.is_array() ? bytes : Json::array({bytes});
      for (const Json& b : list) m.memory[at++ & 0xFFFFF] = Byte(b, "memory." + address);
    }
  }
  return m;
}

Json ParseJson(std::string_view json_text) {
  try {
    return Json::parse(json_text);
  } catch (const Json::exception& e) {  // a syntax error, a number too large for a double...
    throw ProfileError("not valid JSON: " + LibraryMessage(e));
  }
}

PcModel ReadCheckedProfile(const Json& j) {
  try {
    return ReadProfile(j);
  } catch (const Json::exception& e) {
    throw ProfileError("profile: " + LibraryMessage(e));
  }
}

}  // namespace

PcModel ParseProfile(std::string_view json_text) {
  return ReadCheckedProfile(ParseJson(json_text));
}

std::string ProfileName(std::string_view json_text) {
  const Json j = ParseJson(json_text);
  ReadCheckedProfile(j);
  return j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
}

}  // namespace vk
