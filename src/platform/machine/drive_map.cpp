#include "platform/machine/drive_map.hpp"

#include <sys/statvfs.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace vk {

namespace {

constexpr std::array<std::string_view, 14> kNetworkTypes{
    "nfs",  "nfs4",      "cifs",       "smb3",       "smbfs", "ncpfs",       "afs",
    "ceph", "glusterfs", "fuse.sshfs", "fuse.davfs", "davfs", "fuse.rclone", "9p"};
constexpr std::array<std::string_view, 2> kCdromTypes{"iso9660", "udf"};

template <std::size_t N>
bool OneOf(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Mount-table fields escape blanks and the like as \ooo.
std::string Unescape(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() &&
        std::isdigit(static_cast<unsigned char>(field[i + 1])) &&
        std::isdigit(static_cast<unsigned char>(field[i + 2])) &&
        std::isdigit(static_cast<unsigned char>(field[i + 3]))) {
      out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                               (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

// "sda1" for "/dev/sda1"; "" for anything that is not a device path.
std::string DeviceName(const std::string& source) {
  constexpr std::string_view kDev = "/dev/";
  if (source.compare(0, kDev.size(), kDev) != 0) return {};
  return source.substr(kDev.size());
}

bool IsFloppy(const std::string& device) {
  return device == "fd0" || device == "fd1";
}

bool IsCdromDevice(const std::string& device) {
  return device.compare(0, 2, "sr") == 0 || device == "cdrom";
}

// The whole disk of a partition: sda for sda1, nvme0n1 for nvme0n1p2.
std::string ParentDisk(const std::string& device) {
  static const std::regex kNumberedPartition(R"((.*[0-9])p[0-9]+)");
  static const std::regex kPartition(R"(([a-z]+)[0-9]+)");
  std::smatch match;
  if (std::regex_match(device, match, kNumberedPartition)) return match[1];
  if (std::regex_match(device, match, kPartition)) return match[1];
  return device;
}

bool SysfsRemovable(const std::string& device) {
  for (const std::string& name : {device, ParentDisk(device)}) {
    std::ifstream in("/sys/block/" + name + "/removable");
    int flag = 0;
    if (in >> flag) return flag == 1;
  }
  return false;
}

// A line of the mount table: what is mounted (source), where, and its type.
std::optional<MappedDrive> ReadMount(const std::string& line) {
  std::istringstream fields(line);
  std::string source, target, type;
  if (!(fields >> source >> target >> type)) return std::nullopt;
  return MappedDrive{'?', Unescape(target), Unescape(source), type, HostDriveKind::kFixed};
}

bool IsPseudoDevice(const std::string& device) {
  return device.empty() || device.compare(0, 4, "loop") == 0 || device.compare(0, 3, "ram") == 0 ||
         device.compare(0, 4, "zram") == 0;
}

// The root is C: whatever its kind.
HostDriveKind RootKind(const MappedDrive& drive) {
  if (OneOf(kNetworkTypes, drive.fs_type)) return HostDriveKind::kNetwork;
  if (IsCdromDevice(DeviceName(drive.source)) || OneOf(kCdromTypes, drive.fs_type))
    return HostDriveKind::kCdrom;
  return HostDriveKind::kFixed;
}

// The kind of any other mount; none for the pseudo, memory and loop file
// systems, which get no letter.
std::optional<HostDriveKind> MountKind(const MappedDrive& drive,
                                       const DriveMap::RemovableQuery& removable) {
  const std::string device = DeviceName(drive.source);
  if (OneOf(kNetworkTypes, drive.fs_type)) return HostDriveKind::kNetwork;
  if (OneOf(kCdromTypes, drive.fs_type) || IsCdromDevice(device)) return HostDriveKind::kCdrom;
  if (IsPseudoDevice(device)) return std::nullopt;
  if (IsFloppy(device) || removable(device)) return HostDriveKind::kRemovable;
  return HostDriveKind::kFixed;
}

// The drives in letter order: the root as C:, floppies as A: and B: by their
// unit number, the others from D: on in the order given, as far as Z:.
std::vector<MappedDrive> Lettered(const std::optional<MappedDrive>& root,
                                  std::vector<MappedDrive> floppies,
                                  std::vector<MappedDrive> others) {
  std::vector<MappedDrive> drives;
  if (root) drives.push_back(*root);
  for (MappedDrive& f : floppies) {
    f.letter = DeviceName(f.source) == "fd0" ? 'A' : 'B';
    drives.push_back(f);
  }
  char next = 'D';
  for (MappedDrive& d : others) {
    if (next > 'Z') break;
    d.letter = next++;
    drives.push_back(d);
  }
  std::sort(drives.begin(), drives.end(),
            [](const MappedDrive& a, const MappedDrive& b) { return a.letter < b.letter; });
  return drives;
}

}  // namespace

DriveMap DriveMap::FromMountTable(std::string_view mounts, const RemovableQuery& removable) {
  std::set<std::string> sources_seen;
  std::vector<MappedDrive> others;
  std::vector<MappedDrive> floppies;
  std::optional<MappedDrive> root;
  std::istringstream lines{std::string(mounts)};
  std::string line;
  while (std::getline(lines, line)) {
    std::optional<MappedDrive> drive = ReadMount(line);
    if (!drive) continue;
    if (drive->root == "/") {
      drive->letter = 'C';
      drive->kind = RootKind(*drive);
      root = drive;  // a later mount on / hides an earlier one
      sources_seen.insert(drive->source);
      continue;
    }
    const std::optional<HostDriveKind> kind = MountKind(*drive, removable);
    if (!kind) continue;
    drive->kind = *kind;
    if (!sources_seen.insert(drive->source).second) continue;  // a second mount of one device
    (IsFloppy(DeviceName(drive->source)) ? floppies : others).push_back(*drive);
  }
  DriveMap map;
  map.drives_ = Lettered(root, std::move(floppies), std::move(others));
  return map;
}

DriveMap DriveMap::FromHost() {
  std::ifstream in("/proc/self/mounts");
  std::ostringstream text;
  text << in.rdbuf();
  return FromMountTable(text.str(), SysfsRemovable);
}

const MappedDrive* DriveMap::Find(char letter) const {
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  for (const MappedDrive& d : drives_) {
    if (d.letter == upper) return &d;
  }
  return nullptr;
}

const MappedDrive* DriveMap::DriveOf(std::string_view host_path) const {
  const MappedDrive* best = nullptr;
  for (const MappedDrive& d : drives_) {
    const std::string_view root = d.root;
    const bool inside =
        host_path.substr(0, root.size()) == root &&
        (root == "/" || host_path.size() == root.size() || host_path[root.size()] == '/');
    if (inside && (best == nullptr || root.size() > best->root.size())) best = &d;
  }
  return best;
}

std::optional<DriveSpace> DriveMap::SpaceOf(const MappedDrive& drive) {
  struct statvfs fs {};
  if (statvfs(drive.root.c_str(), &fs) != 0) return std::nullopt;
  const std::uint64_t unit = fs.f_frsize != 0 ? fs.f_frsize : fs.f_bsize;
  return DriveSpace{static_cast<std::uint64_t>(fs.f_blocks) * unit,
                    static_cast<std::uint64_t>(fs.f_bavail) * unit};
}

ClusterLayout LayoutFor(DriveSpace space) {
  // Sectors of 512 bytes, clusters doubled until the count fits 16 bits; past
  // 32768 sectors per cluster the sector grows instead. AX = FFFFh would read
  // as an invalid drive, so sectors per cluster stays at most 32768.
  constexpr std::uint64_t kMaxClusters = 0xFFFF;
  ClusterLayout layout;
  std::uint64_t sectors_per_cluster = 1, bytes_per_sector = 512;
  while (space.total_bytes / (sectors_per_cluster * bytes_per_sector) > kMaxClusters) {
    if (sectors_per_cluster < 32768) {
      sectors_per_cluster *= 2;
    } else if (bytes_per_sector < 32768) {
      bytes_per_sector *= 2;
    } else {
      break;
    }
  }
  const std::uint64_t cluster = sectors_per_cluster * bytes_per_sector;
  const std::uint64_t total = std::min(space.total_bytes / cluster, kMaxClusters);
  const std::uint64_t free = std::min(space.free_bytes / cluster, total);
  layout.sectors_per_cluster = static_cast<std::uint16_t>(sectors_per_cluster);
  layout.bytes_per_sector = static_cast<std::uint16_t>(bytes_per_sector);
  layout.total_clusters = static_cast<std::uint16_t>(total);
  layout.free_clusters = static_cast<std::uint16_t>(free);
  return layout;
}

}  // namespace vk
