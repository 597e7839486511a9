// The drives screen: floppy drives by BIOS type, then every drive letter from
// C: that is a CD-ROM, compressed, fixed, removable or remote drive, with its
// space, over as many pages as the list needs.
#include <algorithm>
#include <array>
#include <string>

#include "console/console.hpp"
#include "sysinfo/info_screen.hpp"
#include "sysinfo/probes/system_probes.hpp"
#include "sysinfo/screens.hpp"
#include "sysinfo/tables.hpp"

namespace vk {

namespace {

constexpr std::array<BodyRow, 2> kBody{{
    {7, "║ Drive     Type                                     Free Space    Total Space ║"},
    {8, "║ ─────     ───────────────────────────────────────  ──────────    ─────────── ║"},
}};

constexpr InfoLayout kLayout{InfoTitle::kCommon, InfoTab::kDrives, kBody};
constexpr int kFirstListRow = 9;
constexpr int kLastListRow = 21;
constexpr int kLetterColumn = 5;
constexpr int kTypeColumn = 13;
constexpr int kFreeColumn = 56;
constexpr int kTotalColumn = 71;
constexpr int kFieldWidth = 6;
constexpr std::int64_t kBytesPerMegabyte = std::int64_t{1000} * 1024;

int StartPage(Console& console) {
  DrawInfoFrame(console, kLayout);
  return kFirstListRow;
}

std::string Grouped(std::int64_t n) {
  std::string digits = Trimmed(n);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), ",");
  }
  return digits;
}

// "##,###_M" from `column`; a figure wider than the field grows to the left.
void PutMegabytes(Console& console, int row, int column, std::int64_t bytes) {
  std::string figure = Grouped(RoundHalfEven(bytes, kBytesPerMegabyte));
  const int overflow = static_cast<int>(figure.size()) - kFieldWidth;
  if (overflow < 0) figure.insert(0, static_cast<std::size_t>(-overflow), ' ');
  PutText(console, row, column - std::max(overflow, 0), figure + "M");
}

void PutSpace(Console& console, SystemProbes& probes, const std::string& drive, int row) {
  std::int64_t sectors_per_cluster = 0, free_clusters = 0, bytes_per_sector = 0, total = 0;
  if (probes.DiskFreeSpace(drive, sectors_per_cluster, free_clusters, bytes_per_sector, total) != 0)
    return;
  const std::int64_t cluster_bytes = sectors_per_cluster * bytes_per_sector;
  PutMegabytes(console, row, kFreeColumn, cluster_bytes * free_clusters);
  PutMegabytes(console, row, kTotalColumn, cluster_bytes * total);
}

void PutDriveLine(Console& console, int row, const std::string& drive, std::string_view type) {
  PutText(console, row, kLetterColumn, drive);
  PutText(console, row, kTypeColumn, type);
}

struct Compressors {
  bool double_space;
  bool stacker;
};

// Lists drive `drive` at `row`; true when it got a line. A fixed disk's
// geometry line moves `row` on by one.
bool ListDrive(Console& console, SystemProbes& probes, const std::string& drive, int& row,
               Compressors compressors) {
  if (probes.IsCdromDrive(drive) == 1) {
    PutDriveLine(console, row, drive, "CD-ROM Drive");
    return true;
  }
  if (compressors.double_space && probes.IsDoubleSpaceDrive(drive) == 1) {
    PutDriveLine(console, row, drive, "DblSpace Drive");
    PutSpace(console, probes, drive, row);
    return true;
  }
  if (compressors.stacker && probes.IsStackerDrive(drive) == 1) {
    PutDriveLine(console, row, drive, "Stacker Drive");
    PutSpace(console, probes, drive, row);
    return true;
  }
  int fixed = 0;
  if (probes.IsRemovable(drive, fixed) == 0) {
    if (fixed == 0) {
      PutDriveLine(console, row, drive, "Removable");
      return true;
    }
    PutDriveLine(console, row, drive, "Fixed Disk");
    PutSpace(console, probes, drive, row);
    int cylinders = 0, heads = 0, sectors = 0;
    if (probes.DriveGeometry(drive, cylinders, heads, sectors) == 0) {
      ++row;
      PutNumber(console, row, 14, heads);
      console.PrintText("Heads,");
      console.PrintNumber(cylinders);
      console.PrintText("Cylinders,");
      console.PrintNumber(sectors);
      console.PrintText("Sec/Track");
    }
    return true;
  }
  int remote = 0;
  if (probes.IsRemote(drive, remote) == 0 && remote == 1) {
    PutDriveLine(console, row, drive, "Remote Drive");
    PutSpace(console, probes, drive, row);
    return true;
  }
  return false;
}

void ListFloppies(Console& console, SystemProbes& probes, int& row) {
  int type_a = 0, type_b = 0;
  if (probes.FloppyTypes(type_a, type_b) != 0) return;
  const std::array<std::pair<const char*, int>, 2> floppies{{{"A:", type_a}, {"B:", type_b}}};
  for (const auto& [letter, type] : floppies) {
    const std::string text = FloppyTypeText(type);
    if (text.empty()) continue;
    PutDriveLine(console, row, letter, text);
    ++row;
  }
}

}  // namespace

void DrivesScreen(Console& console, Machine& machine) {
  SystemProbes probes(machine);
  int row = StartPage(console);
  ListFloppies(console, probes, row);

  const int last = probes.LastDrive();
  const Compressors compressors{probes.InstallCheck(InstallRow::kDoubleSpace) == 1,
                                probes.StackerPresent() == 1};
  int d = 3;
  auto drives_remain = [&] { return d <= last && d <= 26; };
  for (;;) {
    while (drives_remain() && row <= kLastListRow) {
      const std::string drive{static_cast<char>(d + 64), ':'};
      if (ListDrive(console, probes, drive, row, compressors)) ++row;
      ++d;
    }
    WaitInfoKey(console);
    if (!drives_remain()) return;
    row = StartPage(console);
  }
}

}  // namespace vk
