// Directories held open by a descriptor: names with their kinds, looks at
// entries and their extended attributes relative to the directory, entering
// subdirectories but never links, and all of it below the host's path limit.

#include "platform/dos/host_directory.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>

#include "deep_tree.hpp"

namespace vk {
namespace {

namespace fs = std::filesystem;
using test::DeepLevelName;

class HostDirectoryTest : public ::testing::TestWithParam<bool> {
 protected:
  HostDirectoryTest()
      : dir_(fs::temp_directory_path() / ("vk-hostdir-" + std::to_string(getpid()))) {
    fs::create_directories(dir_ / "sub");
    std::ofstream(dir_ / "file.txt") << "twelve bytes";
    std::ofstream(dir_ / "sub" / "inner.txt") << "x";
    fs::create_symlink("file.txt", dir_ / "to-file");
    fs::create_symlink("sub", dir_ / "to-sub");
    fs::create_symlink("nothere", dir_ / "dangling");
    mkfifo((dir_ / "pipe").c_str(), 0600);
    UseXattrAt(GetParam());  // both ways the kernel is asked
  }
  ~HostDirectoryTest() override {
    UseXattrAt(true);
    test::RemoveDeepTree(dir_);
    std::error_code error;
    fs::remove_all(dir_, error);
  }
  std::unique_ptr<HostDirectory> Open(const fs::path& path) {
    std::error_code error;
    auto opened = OpenHostDirectory(path, error);
    EXPECT_NE(opened, nullptr) << error.message();
    return opened;
  }
  static std::map<std::string, EntryKind> Names(HostDirectory& directory) {
    std::map<std::string, EntryKind> names;
    EXPECT_TRUE(directory.List(
        [&](std::string_view name, EntryKind kind) { names[std::string(name)] = kind; }));
    return names;
  }

  fs::path dir_;
};

TEST_P(HostDirectoryTest, ListsEveryNameWithTheKindTheDirectoryRecords) {
  const auto directory = Open(dir_);
  const std::map<std::string, EntryKind> expected = {
      {"file.txt", EntryKind::kFile}, {"sub", EntryKind::kDirectory}, {"to-file", EntryKind::kLink},
      {"to-sub", EntryKind::kLink},   {"dangling", EntryKind::kLink}, {"pipe", EntryKind::kOther}};
  EXPECT_EQ(Names(*directory), expected);
  EXPECT_EQ(Names(*directory), expected);  // listed again from its start
}

TEST_P(HostDirectoryTest, LooksAtAnEntryAsTheFileSystemDoes) {
  const fs::file_time_type when = fs::file_time_type::clock::now() - std::chrono::hours(30);
  fs::last_write_time(dir_ / "file.txt", when);
  const auto directory = Open(dir_);

  const auto file = directory->Status("file.txt", false);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->kind, EntryKind::kFile);
  EXPECT_EQ(file->size, 12u);
  EXPECT_EQ(file->modified, when);
  EXPECT_TRUE(file->owner_writable);
  struct stat status {};
  ASSERT_EQ(stat(dir_.c_str(), &status), 0);
  EXPECT_EQ(file->device, static_cast<std::uint64_t>(status.st_dev));

  fs::permissions(dir_ / "file.txt", fs::perms::owner_read);
  EXPECT_FALSE(directory->Status("file.txt", false)->owner_writable);

  EXPECT_EQ(directory->Status("to-file", false)->kind, EntryKind::kLink);
  const auto followed = directory->Status("to-file", true);
  ASSERT_TRUE(followed);
  EXPECT_EQ(followed->kind, EntryKind::kFile);
  EXPECT_EQ(followed->size, 12u);
  EXPECT_EQ(directory->Status("to-sub", true)->kind, EntryKind::kDirectory);
  EXPECT_EQ(directory->Status("to-sub", true)->size, 0u);  // sizes are of plain files only
  EXPECT_FALSE(directory->Status("dangling", true));
  EXPECT_EQ(directory->Status("dangling", false)->kind, EntryKind::kLink);
  EXPECT_FALSE(directory->Status("nothere", false));

  EXPECT_EQ(directory->Status(".", false)->modified, fs::last_write_time(dir_));
  EXPECT_EQ(directory->Status("..", false)->modified, fs::last_write_time(dir_.parent_path()));
}

TEST_P(HostDirectoryTest, ReadsExtendedAttributesOfItsEntries) {
  const std::string small("0x22\0\0\x04\0", 8);
  const std::string large(1000, 'v');  // more than one call's first guess
  ASSERT_EQ(setxattr((dir_ / "file.txt").c_str(), "user.small", small.data(), small.size(), 0), 0);
  ASSERT_EQ(setxattr((dir_ / "sub").c_str(), "user.large", large.data(), large.size(), 0), 0);
  const auto directory = Open(dir_);
  std::string value;
  EXPECT_EQ(directory->ReadXattr("file.txt", "user.small", value), XattrStatus::kDone);
  EXPECT_EQ(value, small);
  EXPECT_EQ(directory->ReadXattr("sub", "user.large", value), XattrStatus::kDone);
  EXPECT_EQ(value, large);
  EXPECT_EQ(directory->ReadXattr("to-file", "user.small", value), XattrStatus::kDone);
  EXPECT_EQ(value, small);  // a link is followed
  EXPECT_EQ(directory->ReadXattr("file.txt", "user.other", value), XattrStatus::kAbsent);
  EXPECT_EQ(directory->ReadXattr("nothere", "user.small", value), XattrStatus::kFailed);
}

TEST_P(HostDirectoryTest, EntersSubdirectoriesButNeverALink) {
  const auto directory = Open(dir_);
  std::error_code error;
  const auto sub = directory->Enter("sub", error);
  ASSERT_NE(sub, nullptr) << error.message();
  EXPECT_EQ(Names(*sub), (std::map<std::string, EntryKind>{{"inner.txt", EntryKind::kFile}}));
  for (const char* name : {"to-sub", "file.txt", "nothere"}) {
    EXPECT_EQ(directory->Enter(name, error), nullptr) << name;
    EXPECT_TRUE(error) << name;
  }
  EXPECT_EQ(OpenHostDirectory(dir_ / "file.txt", error), nullptr);
  EXPECT_TRUE(error);
}

// A file opened through its directory tells what it was when opened and
// reads its attributes through the open file: its name may change
// meanwhile. Opened as a name its listing gave as a plain file, it is
// opened at once, but still only as a plain file: a link put in its place
// is looked at first (one to a pipe is refused), a pipe put there is
// refused, neither blocks.
TEST_P(HostDirectoryTest, OpensPlainFilesAndTellsWhatTheyWereWhenOpened) {
  const fs::file_time_type when = fs::file_time_type::clock::now() - std::chrono::hours(5);
  fs::last_write_time(dir_ / "file.txt", when);
  const std::string kept("mark", 4);
  ASSERT_EQ(setxattr((dir_ / "file.txt").c_str(), "user.small", kept.data(), kept.size(), 0), 0);
  const auto directory = Open(dir_);
  for (const bool listed : {false, true}) {
    SCOPED_TRACE(listed ? "listed" : "looked at first");
    std::error_code error;
    auto file = listed ? directory->OpenListedFile("file.txt", error)
                       : directory->OpenFile("file.txt", error);
    ASSERT_NE(file, nullptr) << error.message();
    fs::rename(dir_ / "file.txt", dir_ / "moved.txt");
    EXPECT_EQ(file->Status().kind, EntryKind::kFile);
    EXPECT_EQ(file->Status().size, 12u);
    EXPECT_EQ(file->Status().modified, when);
    EXPECT_TRUE(file->Status().owner_writable);
    std::string value;
    EXPECT_EQ(file->ReadXattr("user.small", value), XattrStatus::kDone);
    EXPECT_EQ(value, kept);
    EXPECT_EQ(file->ReadXattr("user.other", value), XattrStatus::kAbsent);
    std::array<char, 32> bytes{};
    EXPECT_EQ(file->Read(bytes), 12);
    fs::rename(dir_ / "moved.txt", dir_ / "file.txt");
  }
  fs::remove(dir_ / "to-file");
  fs::create_symlink("pipe", dir_ / "to-file");
  fs::rename(dir_ / "pipe", dir_ / "file.txt");  // a pipe where the plain file was
  for (const char* name : {"to-file", "file.txt", "sub", "nothere"}) {
    std::error_code error;
    EXPECT_EQ(directory->OpenListedFile(name, error), nullptr) << name;
    EXPECT_TRUE(error) << name;
  }
  std::error_code error;
  EXPECT_EQ(directory->OpenFile("to-file", error), nullptr);
}

// Below PATH_MAX no path reaches the bottom; entered one level at a time,
// the directory there is listed and looked at like any other.
TEST_P(HostDirectoryTest, GoesOnBelowTheHostsPathLimit) {
  const int levels = test::LevelsPastPathLimit(dir_);
  ASSERT_TRUE(test::MakeDeepTree(dir_, levels, "deep.txt", "at the bottom"));
  std::unique_ptr<HostDirectory> at = Open(dir_);
  std::string path = dir_.native();
  for (int level = 1; level <= levels && at != nullptr; ++level) {
    std::error_code error;
    at = at->Enter(DeepLevelName(level), error);
    path += "/" + DeepLevelName(level);
    ASSERT_NE(at, nullptr) << "level " << level << ": " << error.message();
  }
  ASSERT_GT(path.size(), static_cast<std::size_t>(PATH_MAX));
  EXPECT_EQ(Names(*at), (std::map<std::string, EntryKind>{{"deep.txt", EntryKind::kFile}}));
  EXPECT_EQ(at->Status("deep.txt", false)->size, 13u);
  std::string value;
  EXPECT_EQ(at->ReadXattr("deep.txt", "user.DOSATTRIB", value), XattrStatus::kAbsent);
}

INSTANTIATE_TEST_SUITE_P(XattrAt, HostDirectoryTest, ::testing::Values(true, false),
                         [](const auto& param_info) {
                           return param_info.param ? "AtCall" : "ByPath";
                         });

}  // namespace
}  // namespace vk
