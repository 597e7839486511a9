#pragma once

// The drive letters of this host: which host directory (a mount point) each
// letter stands for and what kind of drive it is. One map for the whole
// program, so the information screens and the command layer agree.
//
// C: is the root file system; D: onwards are the other mounted disk, CD-ROM,
// removable and network file systems in mount-table order; A: and B: are
// mounted floppy disks. Pseudo and loop file systems and second mounts of a
// device already mapped get no letter.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

enum class HostDriveKind { kFixed, kRemovable, kCdrom, kNetwork };

struct MappedDrive {
  char letter = 'C';
  std::string root;    // the mount point
  std::string source;  // what is mounted there (device, server path)
  std::string fs_type;
  HostDriveKind kind = HostDriveKind::kFixed;
};

// Bytes of a file system, as statvfs reports them for an unprivileged user.
struct DriveSpace {
  std::uint64_t total_bytes = 0;
  std::uint64_t free_bytes = 0;
};

// Cluster fields of 16 bits each describing `space`: total and free space are
// whole clusters of sectors_per_cluster * bytes_per_sector bytes.
struct ClusterLayout {
  std::uint16_t sectors_per_cluster = 1;
  std::uint16_t bytes_per_sector = 512;
  std::uint16_t free_clusters = 0;
  std::uint16_t total_clusters = 0;
};
ClusterLayout LayoutFor(DriveSpace space);

class DriveMap {
 public:
  // Whether the block device named (as in /dev/NAME) is removable.
  using RemovableQuery = std::function<bool(const std::string& device_name)>;

  // From the text of a mount table (/proc/self/mounts format).
  static DriveMap FromMountTable(std::string_view mounts, const RemovableQuery& removable);
  // From this host's mount table and /sys/block.
  static DriveMap FromHost();

  const std::vector<MappedDrive>& Drives() const { return drives_; }
  const MappedDrive* Find(char letter) const;
  // The drive whose root holds `host_path` (the longest matching root).
  const MappedDrive* DriveOf(std::string_view host_path) const;
  // The space of a mapped drive now; nullopt when the host cannot tell.
  static std::optional<DriveSpace> SpaceOf(const MappedDrive& drive);

 private:
  std::vector<MappedDrive> drives_;
};

}  // namespace vk
