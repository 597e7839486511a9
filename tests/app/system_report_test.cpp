#include "app/system_report.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "machine/profile_machine.hpp"

namespace vk {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The first line where two texts part, for a readable failure.
std::string FirstDifference(const std::string& got, const std::string& want) {
  std::size_t line = 1, start = 0;
  for (std::size_t i = 0; i < std::min(got.size(), want.size()); ++i) {
    if (got[i] != want[i]) {
      const std::size_t end = got.find('\n', i);
      return "line " + std::to_string(line) + ": " + got.substr(start, end - start);
    }
    if (got[i] == '\n') {
      ++line;
      start = i + 1;
    }
  }
  return "lengths " + std::to_string(got.size()) + " and " + std::to_string(want.size());
}

// Each shipped profile's report against its golden text, checked by hand
// against the screens' rules (values, columns, formats, the drives' pages).
TEST(SystemReportTest, EachProfileMatchesItsGolden) {
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(VK_PROFILE_DIR)) {
    if (entry.path().extension() != ".json") continue;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    ProfileMachine machine(ParseProfile(ReadFile(entry.path())));
    const fs::path golden = fs::path(VK_GOLDEN_DIR) / ("report-" + name + ".txt");
    ASSERT_TRUE(fs::exists(golden)) << golden;
    const std::string report = SystemReport(machine);
    const std::string want = ReadFile(golden);
    EXPECT_TRUE(report == want) << FirstDifference(report, want);
    ++compared;
  }
  EXPECT_EQ(compared, 5);
}

TEST(SystemReportTest, OneSectionPerScreenInMenuOrder) {
  ProfileMachine machine(
      ParseProfile(ReadFile(fs::path(VK_PROFILE_DIR) / "486-windows-netware.json")));
  const std::string report = SystemReport(machine);
  std::vector<std::string> headings;
  int frames = 0;
  std::size_t start = 0;
  bool after_blank = true;
  while (start < report.size()) {
    const std::size_t end = report.find('\n', start);
    const std::string line = report.substr(start, end - start);
    if (line.starts_with("╔")) ++frames;
    if (after_blank && !line.empty() && !line.starts_with("╔")) headings.push_back(line);
    after_blank = line.empty();
    start = end + 1;
  }
  EXPECT_EQ(headings, (std::vector<std::string>{"Hardware Information", "Memoery  Information",
                                                "Video    Information", "Dos      Information",
                                                "Mouse    Information", "Shells   Information",
                                                "Drives   Information", "Network  Information"}));
  EXPECT_EQ(frames, 9);  // the drives take two pages
}

}  // namespace
}  // namespace vk
