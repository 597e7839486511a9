#include "app/settings_location.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/settings.hpp"
#include "app_fixture.hpp"

namespace vk {
namespace {

namespace fs = std::filesystem;
using test::FileBytes;
using test::PutFile;
using test::TempDirectory;

const std::string kDefaultLine = "14,1,2,0,1,1,0,\"\xB0\"\r\n";
const std::string kOtherLine = "9,4,14,3,1,0,1,\"\xB1\"\r\n";

TEST(SettingsDirectoryTest, FromXdgConfigHomeElseHome) {
  const struct {
    const char* xdg_config_home;
    const char* home;
    const char* directory;
  } cases[] = {
      {"/srv/conf", "/home/ann", "/srv/conf/velkarion"},
      {"", "/home/ann", "/home/ann/.config/velkarion"},
      {"conf", "/home/ann", "/home/ann/.config/velkarion"},  // relative: ignored
      {"", "", ""},
      {"/srv/conf", "", "/srv/conf/velkarion"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SettingsDirectoryFor(c.xdg_config_home, c.home), fs::path(c.directory))
        << c.xdg_config_home << " " << c.home;
  }
}

// The settings directory and a current directory apart, both under one
// temporary directory.
class SettingsPlaceTest : public ::testing::Test {
 protected:
  TempDirectory dir;
  fs::path settings = dir.path() / "config" / "velkarion";
  fs::path here = dir.path() / "here";
  SettingsLocation location{settings, here};
  void SetUp() override { fs::create_directories(here); }
};

TEST_F(SettingsPlaceTest, TheCurrentDirectorysFileServesOnlyWhenItReadsAsSettings) {
  const struct {
    const char* name;
    std::string bytes;
    bool taken;
  } cases[] = {
      {"settings line", kOtherLine, true},
      {"fill field left empty", "9,4,14,3,1,0,1,\r\n", true},
      {"values out of range are still numbers", "99,4,14,3,1,0,1,\"\xB1\"\r\n", true},
      {"short line", "9,4,14\r\n", false},
      {"a field that is no number", "9,4,x,3,1,0,1,\"\xB1\"\r\n", false},
      {"the eight fields over two lines", "9,4,14,3\r\n1,0,1,\"\xB1\"\r\n", false},
      {"another program's file", "[Menu]\r\nItem=1,2,3,4,5,6,7,8\r\n", false},
      {"larger than 1 KB", kOtherLine + std::string(1024, ' '), false},
      {"exactly 1 KB", kOtherLine + std::string(1024 - kOtherLine.size(), ' '), true},
      {"empty", "", false},
  };
  for (const auto& c : cases) {
    PutFile(here / "Menu.dat", c.bytes);
    EXPECT_EQ(ChooseSettingsFile(location, kMenuDatRule),
              c.taken ? here / "Menu.dat" : settings / "Menu.dat")
        << c.name;
  }
  fs::remove(here / "Menu.dat");
  fs::create_directory(here / "Menu.dat");
  EXPECT_EQ(ChooseSettingsFile(location, kMenuDatRule), settings / "Menu.dat") << "a directory";
  EXPECT_FALSE(fs::exists(settings)) << "looking makes no directory";
}

TEST_F(SettingsPlaceTest, FirstStartWritesTheDefaultsInANewPrivateSettingsDirectory) {
  EXPECT_EQ(LoadOrRecoverSettings(location), MenuSettings{});
  EXPECT_EQ(FileBytes(settings / "Menu.dat"), kDefaultLine);
  EXPECT_EQ(fs::status(settings).permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::status(settings.parent_path()).permissions(), fs::perms::owner_all);
  EXPECT_TRUE(fs::is_empty(here));
}

TEST_F(SettingsPlaceTest, StartUpNeverReplacesWhatStandsInTheSettingsDirectory) {
  fs::create_directories(settings);
  PutFile(settings / "Menu.dat", "9,4\r\n");
  EXPECT_EQ(LoadOrRecoverSettings(location), MenuSettings{});
  EXPECT_EQ(FileBytes(settings / "Menu.dat"), "9,4\r\n");
  // A link leading nowhere is not followed to make its target.
  fs::remove(settings / "Menu.dat");
  fs::create_symlink(dir.path() / "elsewhere", settings / "Menu.dat");
  EXPECT_EQ(LoadOrRecoverSettings(location), MenuSettings{});
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path() / "elsewhere")));
}

TEST_F(SettingsPlaceTest, TheSaveItemFollowsTheCurrentDirectoryAtThatMoment) {
  const MenuSettings changed = *ParseSettings(kOtherLine);
  SaveSettings(changed, location);  // nothing here: the settings directory, made for it
  EXPECT_EQ(FileBytes(settings / "Menu.dat"), kOtherLine);
  // A settings file of this directory, reached through a link: written through it.
  fs::create_directories(dir.path() / "store");
  PutFile(dir.path() / "store" / "real.dat", kDefaultLine);
  fs::create_symlink("../store/real.dat", here / "Menu.dat");
  EXPECT_EQ(LoadOrRecoverSettings(location), MenuSettings{});
  SaveSettings(changed, location);
  EXPECT_EQ(FileBytes(dir.path() / "store" / "real.dat"), kOtherLine);
  EXPECT_TRUE(fs::is_symlink(here / "Menu.dat"));
  // A link to some other file: left alone, the settings directory's is saved.
  PutFile(dir.path() / "store" / "real.dat", "not settings\n");
  SaveSettings(MenuSettings{}, location);
  EXPECT_EQ(FileBytes(dir.path() / "store" / "real.dat"), "not settings\n");
  EXPECT_EQ(FileBytes(settings / "Menu.dat"), kDefaultLine);
}

}  // namespace
}  // namespace vk
