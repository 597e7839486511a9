// The host side of the layer's seam: only plain files are opened, and
// anything else is refused before it is opened at all (an inotify watch on
// a named pipe sees no open), so no device or pipe is ever touched.

#include "platform/dos/host_dos.hpp"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>

namespace vk {
namespace {

namespace fs = std::filesystem;

class HostDosTest : public ::testing::Test {
 protected:
  HostDosTest()
      : dir_(fs::temp_directory_path() / ("vk-hostdos-" + std::to_string(getpid()))),
        host_(DriveMap::FromMountTable("", [](const std::string&) { return false; })) {
    fs::create_directories(dir_);
  }
  ~HostDosTest() override {
    std::error_code error;
    fs::remove_all(dir_, error);
  }
  // Opens seen on `path` while `action` runs.
  template <typename Action>
  int OpensDuring(const fs::path& path, Action&& action) {
    const int watcher = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(watcher, 0);
    EXPECT_GE(inotify_add_watch(watcher, path.c_str(), IN_OPEN), 0);
    action();
    int opens = 0;
    std::array<char, 4096> events{};
    for (ssize_t got; (got = read(watcher, events.data(), events.size())) > 0;) {
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events.data() + at);
        opens += (event->mask & IN_OPEN) != 0;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    close(watcher);
    return opens;
  }

  fs::path dir_;
  HostDos host_;
};

TEST_F(HostDosTest, ANamedPipeIsRefusedWithoutBeingOpened) {
  const fs::path pipe = dir_ / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  fs::create_symlink(pipe, dir_ / "link.txt");
  for (const fs::path& path : {pipe, dir_ / "link.txt"}) {
    std::error_code error;
    std::unique_ptr<HostFile> file;
    EXPECT_EQ(OpensDuring(pipe, [&] { file = host_.Open(path, FileOpen::kRead, error); }), 0)
        << path;
    EXPECT_EQ(file, nullptr);
    EXPECT_TRUE(error);
    for (WriteMode mode : {WriteMode::kReplace, WriteMode::kAppend}) {
      std::unique_ptr<FileWriter> writer;
      EXPECT_EQ(OpensDuring(pipe, [&] { writer = host_.WriteFile(path, mode, error); }), 0) << path;
      EXPECT_EQ(writer, nullptr);
      EXPECT_TRUE(error);
    }
  }
  // The watch does see opens: a plain file's is counted.
  std::ofstream(dir_ / "plain.txt") << "x";
  std::error_code error;
  EXPECT_EQ(
      OpensDuring(
          dir_ / "plain.txt",
          [&] { EXPECT_NE(host_.Open(dir_ / "plain.txt", FileOpen::kRead, error), nullptr); }),
      1);
}

TEST_F(HostDosTest, DevicesAndDirectoriesAreRefused) {
  std::error_code error;
  EXPECT_EQ(host_.Open("/dev/null", FileOpen::kRead, error), nullptr);
  EXPECT_EQ(error, std::errc::operation_not_permitted);
  EXPECT_EQ(host_.WriteFile("/dev/null", WriteMode::kReplace, error), nullptr);
  EXPECT_EQ(error, std::errc::operation_not_permitted);
  EXPECT_EQ(host_.Open(dir_, FileOpen::kRead, error), nullptr);
  EXPECT_EQ(error, std::errc::is_a_directory);
  EXPECT_EQ(host_.WriteFile(dir_, WriteMode::kAppend, error), nullptr);
  EXPECT_EQ(error, std::errc::is_a_directory);
  EXPECT_EQ(host_.Open(dir_ / "missing", FileOpen::kRead, error), nullptr);
  EXPECT_EQ(error, std::errc::no_such_file_or_directory);
  EXPECT_EQ(host_.WriteFile(dir_ / "no dir" / "x", WriteMode::kReplace, error), nullptr);
  EXPECT_EQ(error, std::errc::no_such_file_or_directory);
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(HostDosTest, DrivesComeFromTheDriveMap) {
  HostDos host(DriveMap::FromMountTable(
      "/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 /data ext4 rw 0 0\nproc /proc proc rw 0 0\n",
      [](const std::string&) { return false; }));
  const std::vector<DosDrive> drives = host.Drives();
  ASSERT_EQ(drives.size(), 2u);
  EXPECT_EQ(drives[0].letter, 'C');
  EXPECT_EQ(drives[0].root, "/");
  EXPECT_EQ(drives[1].letter, 'D');
  EXPECT_EQ(drives[1].root, "/data");
  EXPECT_FALSE(host.SystemName().empty());
}

}  // namespace
}  // namespace vk
