#include "app/replace_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "app_fixture.hpp"

namespace vk {
namespace {

namespace fs = std::filesystem;
using test::TempDirectory;

std::string Contents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void Put(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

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
  EXPECT_EQ(Contents(file), "first\r\n");
  EXPECT_FALSE(ReplaceFile(file, "2"));
  EXPECT_EQ(Contents(file), "2");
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
    Put(data / "real.dat", "old");
    for (const auto& [name, target] : c.links) fs::create_symlink(target, links / name);
    EXPECT_FALSE(ReplaceFile(links / "Menu.dat", "new"));
    EXPECT_TRUE(fs::is_symlink(links / "Menu.dat"));
    EXPECT_EQ(Contents(data / c.target), "new");
    EXPECT_EQ(Contents(links / "Menu.dat"), "new");
    // No temporary file stays beside the link or beside the target.
    EXPECT_EQ(Names(links).size(), c.links.size());
    EXPECT_EQ(Names(data).count(c.target), 1u);
    EXPECT_LE(Names(data).size(), 2u);
  }
}

TEST(ReplaceFileTest, AbsoluteLinkIsFollowed) {
  TempDirectory dir;
  Put(dir.path() / "real.dat", "old");
  fs::create_symlink(dir.path() / "real.dat", dir.path() / "Menu.dat");
  EXPECT_FALSE(ReplaceFile(dir.path() / "Menu.dat", "new"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "Menu.dat"));
  EXPECT_EQ(Contents(dir.path() / "real.dat"), "new");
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
  Put(file, "old");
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

}  // namespace
}  // namespace vk
