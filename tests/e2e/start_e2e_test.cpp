// What the program maps at start: the libraries only some runs need are
// opened when first needed, and none of them is mapped by the menu.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/harness.hpp"

namespace vk::e2e {
namespace {

std::string Maps(const Program& program) {
  std::ifstream file("/proc/" + std::to_string(program.Pid()) + "/maps");
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(StartE2eTest, TheMenuMapsNoLibraryThatOnlySomeRunsNeed) {
  std::vector<std::string_view> unmapped = {
      "libpng",  // --png-dump
      "libz.",   // libpng's
      "libzip",  // the archivers of the DOS layer
  };
#ifdef VK_CXX_RUNTIME_LINKED_IN
  unmapped.push_back("libstdc++");
#endif
  Program program(LaunchOptions{}.Arguments({"--mute"}));
  ASSERT_TRUE(program.WaitForText("Professional Velkarion")) << program.Screen().ScreenText();
  const std::string maps = Maps(program);
  ASSERT_NE(maps.find("libc.so"), std::string::npos) << maps;
  for (std::string_view library : unmapped)
    EXPECT_EQ(maps.find(library), std::string::npos) << library << " is mapped:\n" << maps;
}

}  // namespace
}  // namespace vk::e2e
