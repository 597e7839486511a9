#include "app/replace_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <set>
#include <string>

#include "app_fixture.hpp"

namespace vk {
namespace {

namespace fs = std::filesystem;
using test::FileBytes;
using test::PutFile;
using test::TempDirectory;

// Names in a directory; a leftover temporary file shows here.
std::set<std::string> Names(const fs::path& directory) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory))
    names.insert(entry.path().filename().string());
  return names;
}

TEST(ReplaceFileTest, CreatesAndReplacesAFile) {
  TempDirectory dir;
  const fs::path file = dir.path() / "Menu.dat";
  EXPECT_FALSE(ReplaceFile(file, "first\r\n"));
  EXPECT_EQ(FileBytes(file), "first\r\n");
  EXPECT_FALSE(ReplaceFile(file, "2"));
  EXPECT_EQ(FileBytes(file), "2");
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"Menu.dat"}));
}

TEST(ReplaceFileTest, WritesThroughSymbolicLinks) {
  const struct {
    const char* name;
    // Links made in `links` (name, target as written), the last one the file written through.
    std::vector<std::pair<std::string, std::string>> links;
    const char* target;  // the file that receives the bytes, under `data`
  } cases[] = {
      {"relative into another directory", {{"Menu.dat", "../data/real.dat"}}, "real.dat"},
      {"chain of two", {{"Menu.dat", "step"}, {"step", "../data/real.dat"}}, "real.dat"},
      {"dangling: the target is created", {{"Menu.dat", "../data/new.dat"}}, "new.dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDirectory dir;
    const fs::path links = dir.path() / "links", data = dir.path() / "data";
    fs::create_directories(links);
    fs::create_directories(data);
    PutFile(data / "real.dat", "old");
    for (const auto& [name, target] : c.links) fs::create_symlink(target, links / name);
    EXPECT_FALSE(ReplaceFile(links / "Menu.dat", "new"));
    EXPECT_TRUE(fs::is_symlink(links / "Menu.dat"));
    EXPECT_EQ(FileBytes(data / c.target), "new");
    EXPECT_EQ(FileBytes(links / "Menu.dat"), "new");
    // No temporary file stays beside the link or beside the target.
    EXPECT_EQ(Names(links).size(), c.links.size());
    EXPECT_EQ(Names(data).count(c.target), 1u);
    EXPECT_LE(Names(data).size(), 2u);
  }
}

TEST(ReplaceFileTest, AbsoluteLinkIsFollowed) {
  TempDirectory dir;
  PutFile(dir.path() / "real.dat", "old");
  fs::create_symlink(dir.path() / "real.dat", dir.path() / "Menu.dat");
  EXPECT_FALSE(ReplaceFile(dir.path() / "Menu.dat", "new"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "Menu.dat"));
  EXPECT_EQ(FileBytes(dir.path() / "real.dat"), "new");
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"Menu.dat", "real.dat"}));
}

TEST(ReplaceFileTest, LinkLoopFailsAndChangesNothing) {
  TempDirectory dir;
  fs::create_symlink("b", dir.path() / "a");
  fs::create_symlink("a", dir.path() / "b");
  EXPECT_TRUE(ReplaceFile(dir.path() / "a", "new"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "a"));
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"a", "b"}));
}

TEST(ReplaceFileTest, KeepsTheOldFilesPermissions) {
  TempDirectory dir;
  const fs::path file = dir.path() / "Menu.dat";
  PutFile(file, "old");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(ReplaceFile(file, "new"));
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST(ReplaceFileTest, FailureLeavesTheOldFileAndNoTemporary) {
  TempDirectory dir;
  // A directory in the way: the rename fails after the temporary was written.
  fs::create_directory(dir.path() / "Menu.dat");
  EXPECT_TRUE(ReplaceFile(dir.path() / "Menu.dat", "new"));
  EXPECT_TRUE(fs::is_directory(dir.path() / "Menu.dat"));
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"Menu.dat"}));
  // A directory that is not there: nothing is created.
  EXPECT_TRUE(ReplaceFile(dir.path() / "missing" / "Menu.dat", "new"));
  EXPECT_FALSE(fs::exists(dir.path() / "missing"));
}

std::uintmax_t Inode(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// `step` as a user without root's right to write anywhere: in a child that
// has given it up when this process is root. True when `step` returned true.
bool AsUser(const std::function<bool()>& step) {
  if (::geteuid() != 0) return step();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
    ::_exit(dropped && step() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(WriteOutputFileTest, ARegularFileOrNoneIsReplacedWhole) {
  TempDirectory dir;
  const fs::path file = dir.path() / "report.txt";
  EXPECT_FALSE(WriteOutputFile(file, "first"));
  EXPECT_EQ(FileBytes(file), "first");
  const std::uintmax_t before = Inode(file);
  EXPECT_FALSE(WriteOutputFile(file, "second"));
  EXPECT_EQ(FileBytes(file), "second");
  EXPECT_NE(Inode(file), before) << "written in place, not replaced";
  fs::create_symlink("report.txt", dir.path() / "link.txt");
  EXPECT_FALSE(WriteOutputFile(dir.path() / "link.txt", "third"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "link.txt"));
  EXPECT_EQ(FileBytes(file), "third");
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"link.txt", "report.txt"}));
}

TEST(WriteOutputFileTest, APipeIsWrittenIntoAndStaysAPipe) {
  TempDirectory dir;
  const fs::path fifo = dir.path() / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto read = std::async(std::launch::async, [&] { return FileBytes(fifo); });
  EXPECT_FALSE(WriteOutputFile(fifo, "through the pipe"));
  EXPECT_EQ(read.get(), "through the pipe");
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"pipe"}));
}

TEST(WriteOutputFileTest, ADeviceIsWrittenIntoAndStaysADevice) {
  TempDirectory dir;
  // The null and full devices' own numbers, under names of the test's own.
  const fs::path null = dir.path() / "null", full = dir.path() / "full";
  if (::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
      ::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
    GTEST_SKIP() << "no right to make device nodes";
  EXPECT_FALSE(WriteOutputFile(null, "gone"));
  EXPECT_EQ(WriteOutputFile(full, "no room"), std::errc::no_space_on_device);
  EXPECT_TRUE(fs::is_character_file(null));
  EXPECT_TRUE(fs::is_character_file(full));
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"full", "null"}));
}

TEST(WriteOutputFileTest, AnOpenDescriptorsNameIsWrittenThrough) {
  TempDirectory dir;
  const fs::path file = dir.path() / "out.txt";
  PutFile(file, "what the shell's redirection left");
  const int fd = ::open(file.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  const std::uintmax_t before = Inode(file);
  EXPECT_FALSE(WriteOutputFile("/dev/fd/" + std::to_string(fd), "report"));
  ::close(fd);
  EXPECT_EQ(FileBytes(file), "report");
  EXPECT_EQ(Inode(file), before) << "replaced: the descriptor's file lost";
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"out.txt"}));
}

TEST(WriteOutputFileTest, InADirectoryTakingNoNewFileAWritableFileIsWrittenInPlace) {
  TempDirectory dir;
  const fs::path shut = dir.path() / "shut";
  fs::create_directory(shut);
  PutFile(shut / "open.txt", "old");
  PutFile(shut / "locked.txt", "old");
  fs::permissions(shut / "open.txt", fs::perms::all);
  fs::permissions(shut / "locked.txt",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(shut, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                            fs::perms::others_exec);
  EXPECT_TRUE(AsUser([&] { return !WriteOutputFile(shut / "open.txt", "new"); }));
  EXPECT_TRUE(AsUser(
      [&] { return WriteOutputFile(shut / "locked.txt", "new") == std::errc::permission_denied; }));
  EXPECT_TRUE(AsUser([&] {
    return WriteOutputFile(shut / "missing.txt", "new") == std::errc::permission_denied;
  }));
  fs::permissions(shut, fs::perms::owner_all);
  EXPECT_EQ(FileBytes(shut / "open.txt"), "new");
  EXPECT_EQ(FileBytes(shut / "locked.txt"), "old");
  EXPECT_EQ(Names(shut), (std::set<std::string>{"locked.txt", "open.txt"}));
}

TEST(WriteOutputFileTest, ADirectoryIsRefused) {
  TempDirectory dir;
  EXPECT_EQ(WriteOutputFile(dir.path(), "x"), std::errc::is_a_directory);
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
}  // namespace vk
