#include "platform/machine/host_machine.hpp"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vk {

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string FirstLine(const fs::path& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// Bit `bit` of an input device bitmap as /proc/bus/input/devices writes it:
// words of the kernel's long, most significant first.
bool BitmapHas(const std::string& bitmap, int bit) {
  constexpr int kWordBits = static_cast<int>(sizeof(long) * 8);
  std::istringstream words(bitmap);
  std::vector<std::string> hex;
  for (std::string w; words >> w;) hex.push_back(w);
  const auto index = static_cast<std::size_t>(bit / kWordBits);
  if (index >= hex.size()) return false;
  std::uint64_t word = 0;
  std::istringstream(hex[hex.size() - 1 - index]) >> std::hex >> word;
  return ((word >> (bit % kWordBits)) & 1) != 0;
}

// A field of /proc/meminfo in KB, or nullopt.
std::optional<std::uint64_t> MeminfoKB(const std::string& meminfo, const std::string& field) {
  std::istringstream lines(meminfo);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.compare(0, field.size() + 1, field + ":") != 0) continue;
    std::istringstream value(line.substr(field.size() + 1));
    std::uint64_t kb = 0;
    if (value >> kb) return kb;
  }
  return std::nullopt;
}

std::optional<std::uint64_t> ParseCount(const std::string& text) {
  std::uint64_t value = 0;
  std::istringstream in(text);
  if (!(in >> value)) return std::nullopt;
  return value;
}

std::uint16_t Cap16(std::uint64_t value) {
  return static_cast<std::uint16_t>(std::min<std::uint64_t>(value, 0xFFFF));
}

bool IsX86() {
  utsname name{};
  if (uname(&name) != 0) return false;
  const std::string machine = name.machine;
  return machine == "x86_64" ||
         (machine.size() == 4 && machine[0] == 'i' && machine.substr(2) == "86");
}

Version KernelVersion() {
  utsname name{};
  if (uname(&name) != 0) return {};
  Version v;
  char dot = 0;
  std::istringstream release(name.release);
  release >> v.major >> dot >> v.minor;
  v.major = std::clamp(v.major, 0, 99);
  v.minor = std::clamp(v.minor, 0, 99);
  return v;
}

// "mm/dd/yy" from the firmware's "mm/dd/yyyy"; empty when the host has none.
std::string BiosDate() {
  const std::string date = FirstLine("/sys/class/dmi/id/bios_date");
  if (date.size() != 10 || date[2] != '/' || date[5] != '/') return {};
  return date.substr(0, 6) + date.substr(8, 2);
}

int CountSerialPorts() {
  int ports = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/sys/class/tty", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.compare(0, 4, "ttyS") != 0) continue;
    // Placeholder 8250 lines report UART type 0.
    const std::string type = FirstLine(entry.path() / "type");
    if (!type.empty() && type != "0") ++ports;
  }
  return std::min(ports, 7);
}

int CountParallelPorts() {
  int ports = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/sys/class/parport", ec)) {
    (void)entry;
    ++ports;
  }
  return std::min(ports, 3);
}

// BIOS drive types of the floppy drives the kernel knows, by capacity.
std::vector<std::uint8_t> FloppyTypes() {
  std::vector<std::uint8_t> types;
  for (const char* name : {"fd0", "fd1"}) {
    const auto size = ParseCount(FirstLine(fs::path("/sys/block") / name / "size"));
    if (!size) break;
    switch (*size) {
      case 720:
        types.push_back(1);
        break;
      case 2400:
        types.push_back(2);
        break;
      case 1440:
        types.push_back(3);
        break;
      case 2880:
        types.push_back(4);
        break;
      case 5760:
        types.push_back(6);
        break;
      default:
        types.push_back(0);
        break;  // a drive of a size the BIOS types do not name
    }
  }
  return types;
}

bool HasFpu(const std::string& cpuinfo) {
  if (!IsX86()) return true;  // every other host processor has floating point built in
  std::istringstream lines(cpuinfo);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.compare(0, 5, "flags") != 0) continue;
    std::istringstream words(line.substr(line.find(':') + 1));
    std::string flag;
    while (words >> flag) {
      if (flag == "fpu") return true;
    }
    return false;
  }
  return false;
}

}  // namespace

std::optional<PcModel::Mouse> MouseIn(const std::string& input_devices) {
  std::istringstream blocks(input_devices);
  std::string line, bus, handlers, keys;
  auto finish = [&]() -> std::optional<PcModel::Mouse> {
    if (handlers.find("mouse") == std::string::npos) return std::nullopt;
    PcModel::Mouse mouse;
    // BTN_LEFT (110h) to BTN_TASK (117h).
    int buttons = 0;
    for (int bit = 0x110; bit <= 0x117; ++bit) buttons += BitmapHas(keys, bit) ? 1 : 0;
    mouse.buttons = static_cast<std::uint16_t>(buttons);
    mouse.type = bus == "0011" ? 4 : bus == "0013" ? 2 : 0;  // i8042 port, serial line
    mouse.irq = 0;
    mouse.version = KernelVersion();  // the kernel's input driver answers
    return mouse;
  };
  while (std::getline(blocks, line)) {
    if (line.empty()) {
      if (auto mouse = finish()) return mouse;
      bus.clear();
      handlers.clear();
      keys.clear();
    } else if (line.compare(0, 7, "I: Bus=") == 0) {
      bus = line.substr(7, 4);
    } else if (line.compare(0, 12, "H: Handlers=") == 0) {
      handlers = line.substr(12);
    } else if (line.compare(0, 7, "B: KEY=") == 0) {
      keys = line.substr(7);
    }
  }
  return finish();
}

PcModel::Geometry TranslatedGeometry(std::uint64_t sectors) {
  constexpr std::uint64_t kMaxCylinders = 0x7FFF;
  return PcModel::Geometry{static_cast<std::uint16_t>(std::min<std::uint64_t>(
                               sectors / (std::uint64_t{255} * 63), kMaxCylinders)),
                           255, 63};
}

namespace {

PcModel::DriveKind KindOf(HostDriveKind kind) {
  switch (kind) {
    case HostDriveKind::kRemovable:
      return PcModel::DriveKind::kRemovable;
    case HostDriveKind::kCdrom:
      return PcModel::DriveKind::kCdrom;
    case HostDriveKind::kNetwork:
      return PcModel::DriveKind::kRemote;
    case HostDriveKind::kFixed:
      break;
  }
  return PcModel::DriveKind::kFixed;
}

// The translated geometry of a block device.
std::optional<PcModel::Geometry> GeometryOf(const MappedDrive& drive) {
  if (drive.source.compare(0, 5, "/dev/") != 0) return std::nullopt;
  const auto sectors =
      ParseCount(FirstLine(fs::path("/sys/class/block") / drive.source.substr(5) / "size"));
  if (!sectors || *sectors == 0) return std::nullopt;
  return TranslatedGeometry(*sectors);
}

void DescribeDrives(const DriveMap& map, PcModel& m) {
  m.last_drive = 3;
  for (const MappedDrive& d : map.Drives()) {
    PcModel::Drive drive;
    drive.letter = d.letter;
    drive.kind = KindOf(d.kind);
    if (drive.kind == PcModel::DriveKind::kFixed) drive.geometry = GeometryOf(d);
    if (auto space = DriveMap::SpaceOf(d)) {
      const ClusterLayout layout = LayoutFor(*space);
      drive.space = PcModel::Space{layout.sectors_per_cluster, layout.free_clusters,
                                   layout.bytes_per_sector, layout.total_clusters};
    }
    m.drives.push_back(drive);
    m.last_drive = std::max(m.last_drive, d.letter - 'A' + 1);
  }
  std::error_code ec;
  const MappedDrive* current = map.DriveOf(fs::current_path(ec).string());
  m.current_drive = current != nullptr ? current->letter : 'C';
}

}  // namespace

PcModel DescribeHost(const DriveMap& drives, const HostMachineOptions& options) {
  PcModel m;
  const std::string meminfo = ReadText("/proc/meminfo");
  const std::uint64_t total_kb = MeminfoKB(meminfo, "MemTotal").value_or(0);
  const std::uint64_t available_kb = MeminfoKB(meminfo, "MemAvailable").value_or(0);

  if (IsX86()) {
    // An AT-compatible firmware. Its feature byte carries what the host
    // shows: the second interrupt controller every PC has, the real-time
    // clock when the kernel has one, and the keyboard intercept; the rest
    // reads as absent. The keyboard is the console's, which has the 101/102-key
    // layout (F11, F12, the separate cursor keys).
    std::uint8_t feature1 = 0x40 | 0x10;
    std::error_code ec;
    if (fs::exists("/sys/class/rtc/rtc0", ec)) feature1 |= 0x20;
    m.config = PcModel::ConfigTable{0xFC, 0x00, 0x00, feature1};
    m.rom_model = 0xFC;
    m.keyboard_flags3 = 0x10;
  }
  m.bios_date = BiosDate();
  m.floppies = FloppyTypes();
  const int floppies = static_cast<int>(m.floppies.size());
  m.equipment = static_cast<std::uint16_t>((CountParallelPorts() << 14) |
                                           (CountSerialPorts() << 9) | 0x0020 /* 80x25 colour */ |
                                           (floppies > 0 ? 0x0001 | ((floppies - 1) << 6) : 0));
  m.conventional_kb = 640;
  // Memory above the first megabyte, as far as 16 bits of KB reach.
  const std::uint16_t extended_kb = Cap16(total_kb > 1024 ? total_kb - 1024 : 0);
  m.cmos[0x30] = extended_kb & 0xFF;
  m.cmos[0x31] = extended_kb >> 8;
  m.int15_extended_kb = Cap16(available_kb);
  m.processor = 6;
  m.coprocessor = HasFpu(ReadText("/proc/cpuinfo")) ? 3 : 0;
  m.program_free_bytes =
      static_cast<std::uint32_t>(std::min<std::uint64_t>(available_kb, 640) * 1024);

  m.dos = options.dos;
  m.oem = options.oem;
  m.multiplex = true;

  m.mouse = MouseIn(ReadText("/proc/bus/input/devices"));
  DescribeDrives(drives, m);
  // The program's own console is a colour VGA text display.
  m.display_code = 0x08;
  m.ega_service = true;
  m.ega_mono = false;
  m.crt_port = 0x3D4;
  return m;
}

PcModel DescribeHost(const HostMachineOptions& options) {
  return DescribeHost(DriveMap::FromHost(), options);
}

HostMachine::HostMachine(HostMachineOptions options)
    : options_(options),
      machine_(DescribeHost(options_)),
      read_at_(std::chrono::steady_clock::now()) {}

void HostMachine::RefreshIfStale() {
  const auto now = std::chrono::steady_clock::now();
  if (now - read_at_ < std::chrono::seconds(1)) return;
  machine_.SetModel(DescribeHost(options_));
  read_at_ = now;
}

Regs HostMachine::Int86(std::uint8_t vector, const Regs& in, CallBuffers buffers) {
  RefreshIfStale();
  return machine_.Int86(vector, in, buffers);
}

}  // namespace vk
