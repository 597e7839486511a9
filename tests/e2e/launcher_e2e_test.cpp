// The host launcher's options through the real binary: profiles that cannot
// be read end with a clear message and status 2, never a crash or a hang.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "e2e/harness.hpp"

namespace vk::e2e {
namespace {

namespace fs = std::filesystem;

class ScratchDirectory {
 public:
  ScratchDirectory() {
    path_ = fs::temp_directory_path() /
            ("velkarion-launcher-e2e-" + std::to_string(std::random_device{}()));
    fs::create_directories(path_);
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

TEST(LauncherE2eTest, UnreadableProfilesEndWithAMessageAndStatusTwo) {
  ScratchDirectory dir;
  std::ofstream(dir / "overflow.json") << R"({"name": 1e400})";
  ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);
  const struct {
    std::string path;
    const char* message;
  } cases[] = {
      {(dir / "overflow.json").string(), "overflow.json: not valid JSON: number overflow"},
      {"/dev/zero", "velkarion: /dev/zero: not a regular file"},
      {(dir / "pipe.json").string(), "pipe.json: not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Program program(LaunchOptions{}.Arguments({"--machine", c.path}));
    const auto status = program.WaitForExit();
    ASSERT_TRUE(status.has_value()) << "still running";
    EXPECT_TRUE(status->exited) << "signal " << status->signal;
    EXPECT_EQ(status->code, 2);
    EXPECT_NE(program.Output().find(c.message), std::string::npos) << program.Output();
  }
}

}  // namespace
}  // namespace vk::e2e
