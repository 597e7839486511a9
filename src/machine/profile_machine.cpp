#include "machine/profile_machine.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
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

// The library's own words, without its "[json.exception.type.nnn] " prefix.
std::string LibraryMessage(const Json::exception& e) {
  const std::string_view what = e.what();
  const std::size_t end = what.starts_with("[json.exception.") ? what.find("] ") : what.npos;
  return std::string(end == what.npos ? what : what.substr(end + 2));
}

// `section.key`, as messages name a field.
std::string Where(std::string_view section, std::string_view key) {
  return std::string(section) + "." + std::string(key);
}

// Reads `key` of `j` into `out` with `read` when the profile gives it.
template <typename T, typename Reader>
void Field(const Json& j, std::string_view section, const char* key, T& out, Reader read) {
  if (j.contains(key)) out = read(j[key], Where(section, key));
}

void ReadBios(const Json& j, const std::string& where, PcModel& m) {
  AllowKeys(
      j, where,
      {"model", "submodel", "revision", "feature1", "config_service", "date", "keyboard_flags3"});
  PcModel::ConfigTable table;
  Field(j, where, "model", table.model, Byte);
  Field(j, where, "submodel", table.submodel, Byte);
  Field(j, where, "revision", table.revision, Byte);
  Field(j, where, "feature1", table.feature1, Byte);
  m.rom_model = table.model;
  bool config_service = true;
  Field(j, where, "config_service", config_service, Flag);
  if (config_service) m.config = table;
  Field(j, where, "date", m.bios_date, Text);
  if (m.bios_date.size() > 8) Fail(Where(where, "date"), "at most 8 characters");
  Field(j, where, "keyboard_flags3", m.keyboard_flags3, Byte);
}

void ReadCmos(const Json& j, const std::string& where, PcModel& m) {
  if (!j.is_object()) Fail(where, "must be an object of cells");
  for (const auto& [cell, value] : j.items()) {
    m.cmos[static_cast<std::uint8_t>(Integer(Json(cell), where, 0, 0x7F))] =
        Byte(value, Where(where, cell));
  }
}

void ReadProcessor(const Json& j, const std::string& where, PcModel& m) {
  m.processor = Choice<int>(j, where,
                            {{"V20", 1},
                             {"8088", 2},
                             {"8086", 2},
                             {"80186", 3},
                             {"80286", 4},
                             {"80386", 5},
                             {"80486", 6},
                             {"newer", 6}});
}

void ReadCoprocessor(const Json& j, const std::string& where, PcModel& m) {
  m.coprocessor = Choice<int>(
      j, where, {{"none", 0}, {"8087", 1}, {"80287", 2}, {"80387", 3}, {"internal", 3}});
}

void ReadProgramFree(const Json& j, const std::string& where, PcModel& m) {
  if (!j.is_number() || j.get<double>() < 0 || j.get<double>() > 1024) {
    Fail(where, "must be a number of KB up to 1024");
  }
  m.program_free_bytes = static_cast<std::uint32_t>(std::llround(j.get<double>() * 1024));
}

void ReadDos(const Json& j, const std::string& where, PcModel& m) {
  AllowKeys(j, where, {"version", "oem", "drdos", "high", "multiplex"});
  Field(j, where, "version", m.dos, ParseVersion);
  Field(j, where, "oem", m.oem, Byte);
  Field(j, where, "drdos", m.drdos, Word);
  Field(j, where, "high", m.dos_high, Flag);
  Field(j, where, "multiplex", m.multiplex, Flag);
}

void ReadResident(const Json& j, const std::string& where, PcModel& m) {
  if (!j.is_array()) Fail(where, "must be a list of names");
  for (const Json& item : j) {
    const std::string name = Text(item, where);
    if (std::find(std::begin(kResidentNames), std::end(kResidentNames), name) ==
        std::end(kResidentNames)) {
      Fail(where, "unknown program \"" + name + "\"");
    }
    m.resident.insert(name);
  }
}

void ReadWindows(const Json& j, const std::string& where, PcModel& m) {
  AllowKeys(j, where, {"version", "mode"});
  PcModel::Windows windows;
  Field(j, where, "version", windows.version, ParseVersion);
  if (j.contains("mode")) {
    windows.enhanced =
        Choice<bool>(j["mode"], Where(where, "mode"), {{"enhanced", true}, {"standard", false}});
  }
  m.windows = windows;
}

void ReadXms(const Json& j, const std::string& where, PcModel& m) {
  AllowKeys(j, where, {"version", "revision", "free_kb", "largest_kb", "hma", "a20"});
  PcModel::Xms xms;
  Field(j, where, "version", xms.version, ParseVersion);
  Field(j, where, "revision", xms.revision, ParseVersion);
  Field(j, where, "free_kb", xms.free_kb, Word);
  Field(j, where, "largest_kb", xms.largest_kb, Word);
  Field(j, where, "hma", xms.hma, Flag);
  Field(j, where, "a20", xms.a20, Flag);
  m.xms = xms;
}

void ReadEms(const Json& j, const std::string& where, PcModel& m) {
  AllowKeys(j, where, {"version", "total_pages", "free_pages", "handles", "frame"});
  PcModel::Ems ems;
  Field(j, where, "version", ems.version, ParseVersion);
  if (ems.version.major > 9 || ems.version.minor > 9)
    Fail(Where(where, "version"), "one digit each");
  Field(j, where, "total_pages", ems.total_pages, Word);
  Field(j, where, "free_pages", ems.free_pages, Word);
  Field(j, where, "handles", ems.handles, Word);
  Field(j, where, "frame", ems.frame, Word);
  m.ems = ems;
}

// A type by its name or its number.
std::uint8_t MouseType(const Json& j, const std::string& where) {
  if (j.is_string() && !std::isdigit(static_cast<unsigned char>(j.get<std::string>()[0]))) {
    return Choice<std::uint8_t>(j, where,
                                {{"bus", 1}, {"serial", 2}, {"inport", 3}, {"ps2", 4}, {"hp", 5}});
  }
  return Byte(j, where);
}

void ReadMouse(const Json& j, const std::string& where, PcModel& m) {
  AllowKeys(j, where, {"buttons", "type", "irq", "version"});
  PcModel::Mouse mouse;
  Field(j, where, "buttons", mouse.buttons, Word);
  Field(j, where, "type", mouse.type, MouseType);
  Field(j, where, "irq", mouse.irq, Byte);
  Field(j, where, "version", mouse.version, ParseVersion);
  m.mouse = mouse;
}

void ReadFloppies(const Json& j, const std::string& where, PcModel& m) {
  if (!j.is_array() || j.size() > 2) Fail(where, "a list of up to two BIOS drive types");
  for (const Json& t : j) m.floppies.push_back(Byte(t, where));
}

// A letter, or a number of drive letters.
void ReadLastDrive(const Json& j, const std::string& where, PcModel& m) {
  m.last_drive = j.is_string() && std::isalpha(static_cast<unsigned char>(j.get<std::string>()[0]))
                     ? DriveLetter(j, where) - 'A' + 1
                     : static_cast<int>(Integer(j, where, 0, 255));
}

PcModel::Drive ReadDrive(const Json& d) {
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
  return drive;
}

void ReadDrives(const Json& j, const std::string& where, PcModel& m) {
  if (!j.is_array()) Fail(where, "must be a list");
  for (const Json& d : j) m.drives.push_back(ReadDrive(d));
}

void ReadVideo(const Json& j, const std::string& where, PcModel& m) {
  AllowKeys(j, where, {"display_code", "ega", "mono", "crt_port", "hercules", "vesa"});
  Field(j, where, "display_code", m.display_code, Byte);
  Field(j, where, "ega", m.ega_service, Flag);
  Field(j, where, "mono", m.ega_mono, Flag);
  Field(j, where, "crt_port", m.crt_port, Word);
  Field(j, where, "hercules", m.hercules, Flag);
  if (j.contains("vesa")) {
    const Json& v = j["vesa"];
    const std::string vesa_where = Where(where, "vesa");
    AllowKeys(v, vesa_where, {"version", "memory_blocks"});
    PcModel::Vesa vesa;
    Field(v, vesa_where, "version", vesa.version, ParseVersion);
    Field(v, vesa_where, "memory_blocks", vesa.memory_blocks, Word);
    m.vesa = vesa;
  }
}

PcModel::Shell ReadShell(const Json& s, const std::string& where) {
  AllowKeys(s, where, {"version", "revision", "memory"});
  PcModel::Shell shell;
  if (s.contains("version")) {
    const Version v = ParseVersion(s["version"], Where(where, "version"));
    shell.major = v.major;
    shell.minor = v.minor;
  }
  Field(s, where, "revision", shell.revision, Byte);
  if (s.contains("memory")) {
    shell.memory = Choice<int>(s["memory"], Where(where, "memory"),
                               {{"conventional", 0}, {"expanded", 1}, {"extended", 2}});
  }
  return shell;
}

PcModel::Server ReadServer(const Json& s, const std::string& where) {
  AllowKeys(s, where,
            {"name", "version", "connections_supported", "connections_in_use", "max_volumes",
             "peak_connections"});
  PcModel::Server server;
  Field(s, where, "name", server.name, Text);
  if (server.name.size() > 47) Fail(Where(where, "name"), "at most 47 characters");
  if (s.contains("version")) {
    const Version v = ParseVersion(s["version"], Where(where, "version"));
    server.version = v.major;
    server.subversion = v.minor;
  }
  Field(s, where, "connections_supported", server.connections_supported, Word);
  Field(s, where, "connections_in_use", server.connections_in_use, Word);
  Field(s, where, "max_volumes", server.max_volumes, Word);
  Field(s, where, "peak_connections", server.peak_connections, Word);
  return server;
}

PcModel::Login ReadLogin(const Json& t, const std::string& where) {
  AllowKeys(t, where, {"year", "month", "day", "hour", "minute", "second", "weekday"});
  auto field = [&](const char* key, int low, int high) {
    if (!t.contains(key)) Fail(where, std::string("needs ") + key);
    return static_cast<int>(Integer(t[key], Where(where, key), low, high));
  };
  return PcModel::Login{field("year", 0, 9999),
                        field("month", 1, 12),
                        field("day", 1, 31),
                        field("hour", 0, 23),
                        field("minute", 0, 59),
                        field("second", 0, 59),
                        t.contains("weekday") ? field("weekday", 0, 6) : 0};
}

void ReadNetware(const Json& j, const std::string& where, PcModel& m) {
  AllowKeys(j, where, {"shell", "connection", "server", "login"});
  if (j.contains("shell")) m.netware_shell = ReadShell(j["shell"], Where(where, "shell"));
  Field(j, where, "connection", m.connection, Byte);
  if (j.contains("server")) m.server = ReadServer(j["server"], Where(where, "server"));
  if (j.contains("login")) m.login = ReadLogin(j["login"], Where(where, "login"));
}

void ReadMemory(const Json& j, const std::string& where, PcModel& m) {
  if (!j.is_object()) Fail(where, "must be an object of addresses");
  for (const auto& [address, bytes] : j.items()) {
    const std::string at_where = Where(where, address);
    std::uint32_t at = Address(address, at_where);
    const Json list = bytes.is_array() ? bytes : Json::array({bytes});
    for (const Json& b : list) m.memory[at++ & 0xFFFFF] = Byte(b, at_where);
  }
}

// A top-level field read whole by one function into the record.
template <auto Member, auto Read>
void Set(const Json& j, const std::string& where, PcModel& m) {
  m.*Member = Read(j, where);
}

// The top-level fields, in the order they are read (so a profile with
// several faults is reported by the first of them in this order).
struct Section {
  std::string_view key;
  void (*read)(const Json& j, const std::string& where, PcModel& m);  // null: free text
};
constexpr Section kSections[] = {
    {"name", nullptr},
    {"notes", nullptr},
    {"bios", ReadBios},
    {"equipment", Set<&PcModel::equipment, Word>},
    {"conventional_kb", Set<&PcModel::conventional_kb, Word>},
    {"extended_kb", Set<&PcModel::int15_extended_kb, Word>},
    {"cmos", ReadCmos},
    {"processor", ReadProcessor},
    {"coprocessor", ReadCoprocessor},
    {"program_free_kb", ReadProgramFree},
    {"dos", ReadDos},
    {"resident", ReadResident},
    {"4dos", Set<&PcModel::four_dos, ParseVersion>},
    {"windows", ReadWindows},
    {"desqview", Set<&PcModel::desqview_bx, Word>},
    {"mscdex", Set<&PcModel::mscdex, ParseVersion>},
    {"stacker", Set<&PcModel::stacker, Flag>},
    {"netbios", Set<&PcModel::netbios, Flag>},
    {"xms", ReadXms},
    {"ems", ReadEms},
    {"dpmi", Set<&PcModel::dpmi, ParseVersion>},
    {"vcpi", Set<&PcModel::vcpi, ParseVersion>},
    {"vds", Set<&PcModel::vds, Word>},
    {"mouse", ReadMouse},
    {"floppy_service", Set<&PcModel::floppy_service, Flag>},
    {"floppies", ReadFloppies},
    {"current_drive", Set<&PcModel::current_drive, DriveLetter>},
    {"last_drive", ReadLastDrive},
    {"drives", ReadDrives},
    {"video", ReadVideo},
    {"netware", ReadNetware},
    {"memory", ReadMemory},
};

PcModel ReadProfile(const Json& j) {
  if (!j.is_object()) throw ProfileError("a profile is a JSON object");
  for (const auto& item : j.items()) {
    const std::string& key = item.key();
    if (std::none_of(std::begin(kSections), std::end(kSections),
                     [&](const Section& s) { return s.key == key; })) {
      Fail("profile", "unknown field \"" + key + "\"");
    }
  }
  PcModel m;
  for (const Section& s : kSections) {
    const std::string key(s.key);
    if (s.read != nullptr && j.contains(key)) s.read(j[key], key, m);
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
