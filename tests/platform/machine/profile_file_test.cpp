#include "platform/machine/profile_file.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace vk {
namespace {

TEST(ProfileFileTest, EveryShippedProfileLoads) {
  int loaded = 0;
  for (const auto& entry : std::filesystem::directory_iterator(VK_PROFILE_DIR)) {
    if (entry.path().extension() != ".json") continue;
    std::string error;
    EXPECT_NE(LoadProfileMachine(entry.path().string(), error), nullptr)
        << entry.path() << ": " << error;
    ++loaded;
  }
  EXPECT_GE(loaded, 4);
}

TEST(ProfileFileTest, OnlyARegularFileOfBoundedSizeIsRead) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("vk_profile_files_" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  const std::string fifo = (dir / "fifo.json").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string big = (dir / "big.json").string();
  {
    std::ofstream out(big);
    out << "{\"notes\": \"" << std::string(kMostProfileBytes, 'x') << "\"}";
  }
  const std::string fits = (dir / "fits.json").string();
  {
    std::ofstream out(fits);
    out << "{\"notes\": \"" << std::string(kMostProfileBytes - 20, 'x') << "\"}";
  }
  const struct {
    std::string path;
    const char* names;
  } cases[] = {
      {"/dev/zero", "/dev/zero: not a regular file"},
      {fifo, "fifo.json: not a regular file"},
      {dir.string(), "not a regular file"},
      {big, "big.json: larger than 1024 KB"},
      {(dir / "missing.json").string(), "missing.json: cannot read the profile: No such file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    EXPECT_EQ(LoadProfileMachine(c.path, error), nullptr);
    EXPECT_NE(error.find(c.names), std::string::npos) << error;
  }
  std::string error;
  EXPECT_NE(LoadProfileMachine(fits, error), nullptr) << error;
  std::filesystem::remove_all(dir);
}

TEST(ProfileFileTest, MissingFileIsAnErrorNotAMachine) {
  std::string error;
  EXPECT_EQ(LoadProfileMachine("/nonexistent/pc.json", error), nullptr);
  EXPECT_NE(error.find("/nonexistent/pc.json"), std::string::npos);
}

}  // namespace
}  // namespace vk
