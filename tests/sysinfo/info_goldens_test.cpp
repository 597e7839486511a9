// The eight information screens on every machine profile, each page compared
// whole (text, colours, cursor) with its reviewed golden.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "screen_harness.hpp"
#include "support/screen_dump.hpp"
#include "sysinfo/screens.hpp"

namespace vk::test {
namespace {

struct NamedScreen {
  const char* name;
  ScreenFunction screen;
};

constexpr NamedScreen kScreens[] = {
    {"hardware", HardwareScreen}, {"memory", MemoryScreen},   {"video", VideoScreen},
    {"dos", DosScreen},           {"mouse", MouseScreen},     {"shells", ShellsScreen},
    {"drives", DrivesScreen},     {"network", NetworkScreen},
};

struct InfoGoldenCase {
  std::string profile;  // file name without ".json"
  NamedScreen screen;
};

void PrintTo(const InfoGoldenCase& c, std::ostream* out) {
  *out << c.profile << " " << c.screen.name;
}

std::vector<InfoGoldenCase> AllCases() {
  std::vector<std::string> profiles;
  for (const auto& entry : std::filesystem::directory_iterator(VK_PROFILE_DIR)) {
    if (entry.path().extension() == ".json") profiles.push_back(entry.path().stem().string());
  }
  std::sort(profiles.begin(), profiles.end());
  std::vector<InfoGoldenCase> cases;
  for (const std::string& profile : profiles) {
    for (const NamedScreen& screen : kScreens) cases.push_back({profile, screen});
  }
  return cases;
}

std::string CaseName(const testing::TestParamInfo<InfoGoldenCase>& info) {
  std::string name = info.param.profile + "_" + info.param.screen.name;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

class InfoGolden : public testing::TestWithParam<InfoGoldenCase> {};

// Every page the screen shows before it returns; the drives screen may show two.
TEST_P(InfoGolden, EveryPageMatchesItsGolden) {
  const InfoGoldenCase& c = GetParam();
  ProfileMachine machine(Profile(c.profile + ".json"));
  ScreenHarness h;
  const int offered_keys = 4;
  const std::vector<Screen>& pages = h.Run(c.screen.screen, machine, offered_keys);
  std::string dump;
  for (std::size_t page = 0; page < pages.size(); ++page) {
    dump += "== page " + std::to_string(page + 1) + " of " + std::to_string(pages.size()) + "\n";
    dump += ScreenDump(pages[page]);
  }
  ExpectGolden("sysinfo/" + c.profile + "/" + c.screen.name, dump);
}

INSTANTIATE_TEST_SUITE_P(Profiles, InfoGolden, testing::ValuesIn(AllCases()), CaseName);

}  // namespace
}  // namespace vk::test
