#include <gtest/gtest.h>

#include "platform/machine/drive_map.hpp"

namespace vk {
namespace {

constexpr const char* kMounts =
    "proc /proc proc rw 0 0\n"
    "/dev/nvme0n1p2 / ext4 rw 0 0\n"
    "tmpfs /run tmpfs rw 0 0\n"
    "/dev/nvme0n1p1 /boot/efi vfat rw 0 0\n"
    "/dev/loop3 /snap/core/1 squashfs ro 0 0\n"
    "/dev/nvme0n1p3 /home ext4 rw 0 0\n"
    "/dev/nvme0n1p2 /var/lib/docker ext4 rw 0 0\n"
    "/dev/sr0 /media/cd iso9660 ro 0 0\n"
    "server:/export /mnt/nfs nfs4 rw 0 0\n"
    "//nas/share /mnt/My\\040Share cifs rw 0 0\n"
    "/dev/sdb1 /media/usb vfat rw 0 0\n"
    "/dev/fd0 /mnt/floppy vfat rw 0 0\n";

TEST(DriveMapTest, LettersFromTheMountTable) {
  const DriveMap map =
      DriveMap::FromMountTable(kMounts, [](const std::string& device) { return device == "sdb1"; });
  struct Expected {
    char letter;
    const char* root;
    HostDriveKind kind;
  };
  const Expected expected[] = {
      {'A', "/mnt/floppy", HostDriveKind::kRemovable},
      {'C', "/", HostDriveKind::kFixed},
      {'D', "/boot/efi", HostDriveKind::kFixed},
      {'E', "/home", HostDriveKind::kFixed},
      {'F', "/media/cd", HostDriveKind::kCdrom},
      {'G', "/mnt/nfs", HostDriveKind::kNetwork},
      {'H', "/mnt/My Share", HostDriveKind::kNetwork},
      {'I', "/media/usb", HostDriveKind::kRemovable},
  };
  ASSERT_EQ(map.Drives().size(), std::size(expected));
  for (const Expected& e : expected) {
    const MappedDrive* d = map.Find(e.letter);
    ASSERT_NE(d, nullptr) << e.letter;
    EXPECT_EQ(d->root, e.root) << e.letter;
    EXPECT_EQ(d->kind, e.kind) << e.letter;
  }
  EXPECT_EQ(map.Find('e'), map.Find('E'));
  EXPECT_EQ(map.Find('B'), nullptr);
}

TEST(DriveMapTest, DriveOfAPathTakesTheLongestRoot) {
  const DriveMap map = DriveMap::FromMountTable(kMounts, [](const std::string&) { return false; });
  EXPECT_EQ(map.DriveOf("/home/user/file")->letter, 'E');
  EXPECT_EQ(map.DriveOf("/homework")->letter, 'C');
  EXPECT_EQ(map.DriveOf("/")->letter, 'C');
}

TEST(DriveMapTest, RootIsCWhateverItsKind) {
  const DriveMap map = DriveMap::FromMountTable("overlay / overlay rw 0 0\n",
                                                [](const std::string&) { return false; });
  ASSERT_EQ(map.Drives().size(), 1u);
  EXPECT_EQ(map.Drives()[0].letter, 'C');
}

TEST(DriveMapTest, TheLastMountOnRootIsC) {
  const DriveMap map = DriveMap::FromMountTable(
      "rootfs / rootfs rw 0 0\n/dev/sda1 / ext4 rw 0 0\n/dev/sda2 /data ext4 rw 0 0\n",
      [](const std::string&) { return false; });
  ASSERT_EQ(map.Drives().size(), 2u);
  EXPECT_EQ(map.Find('C')->source, "/dev/sda1");
  EXPECT_EQ(map.Find('D')->root, "/data");
}

TEST(DriveMapTest, TheRootsKindComesFromItsTypeOrDevice) {
  const struct {
    const char* mounts;
    HostDriveKind kind;
  } cases[] = {
      {"server:/root / nfs rw 0 0\n", HostDriveKind::kNetwork},
      {"/dev/sr0 / iso9660 ro 0 0\n", HostDriveKind::kCdrom},
      {"/dev/sda1 / udf ro 0 0\n", HostDriveKind::kCdrom},
      {"/dev/sda1 / ext4 rw 0 0\n", HostDriveKind::kFixed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mounts);
    const DriveMap map =
        DriveMap::FromMountTable(c.mounts, [](const std::string&) { return true; });
    ASSERT_EQ(map.Drives().size(), 1u);
    EXPECT_EQ(map.Find('C')->kind, c.kind);
  }
}

TEST(DriveMapTest, MemoryDisksGetNoLetterAndTheLettersEndAtZ) {
  std::string mounts =
      "/dev/sda1 / ext4 rw 0 0\n/dev/zram0 /z ext4 rw 0 0\n/dev/ram0 /r ext2 rw 0 0\n"
      "/dev/fd1 /mnt/b vfat rw 0 0\n";
  for (int i = 0; i < 30; ++i) {
    mounts += "/dev/sdc" + std::to_string(i) + " /data/" + std::to_string(i) + " ext4 rw 0 0\n";
  }
  const DriveMap map = DriveMap::FromMountTable(mounts, [](const std::string&) { return false; });
  ASSERT_EQ(map.Drives().size(), 1u + 1u + 23u);  // C:, B: and D: to Z:
  EXPECT_EQ(map.Find('B')->root, "/mnt/b");
  EXPECT_EQ(map.Find('B')->kind, HostDriveKind::kRemovable);
  EXPECT_EQ(map.Find('D')->root, "/data/0");
  EXPECT_EQ(map.Find('Z')->root, "/data/22");
  EXPECT_EQ(map.DriveOf("/z/file")->letter, 'C');
}

TEST(ClusterLayoutTest, SixteenBitFieldsCoverTheSpace) {
  const std::uint64_t kGB = 1024ull * 1024 * 1024;
  for (std::uint64_t total : std::initializer_list<std::uint64_t>{
           0, 20ull << 20, 2 * kGB, 1000 * kGB, 4000 * kGB, 100000 * kGB}) {
    const DriveSpace space{total, total / 3};
    const ClusterLayout l = LayoutFor(space);
    const std::uint64_t cluster = std::uint64_t{l.sectors_per_cluster} * l.bytes_per_sector;
    EXPECT_NE(l.sectors_per_cluster, 0xFFFF) << total;  // would read as an invalid drive
    EXPECT_LE(l.free_clusters, l.total_clusters) << total;
    if (total <= 32768ull * 32768 * 0xFFFF) {
      EXPECT_LE(cluster * l.total_clusters, total) << total;
      EXPECT_GT(cluster * (l.total_clusters + 1ull), total) << total;  // within one cluster
    }
  }
}

TEST(ClusterLayoutTest, SmallDiskKeepsSmallClusters) {
  const ClusterLayout l = LayoutFor({20ull << 20, 10ull << 20});
  EXPECT_EQ(l.bytes_per_sector, 512);
  EXPECT_EQ(l.sectors_per_cluster, 1);
  EXPECT_EQ(l.total_clusters, 40960);
  EXPECT_EQ(l.free_clusters, 20480);
}

}  // namespace
}  // namespace vk
