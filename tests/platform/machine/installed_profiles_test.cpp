#include "platform/machine/installed_profiles.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace vk {
namespace {

namespace fs = std::filesystem;

// Two profile directories, as installed and as in a build tree.
class ProfileCatalogueTest : public ::testing::Test {
 protected:
  ProfileCatalogueTest()
      : root_(fs::temp_directory_path() /
              ("vk_profile_catalogue_" + std::to_string(std::random_device{}()))),
        first_(root_ / "share" / "velkarion" / "profiles"),
        second_(root_ / "build" / "profiles") {
    fs::create_directories(first_);
    fs::create_directories(second_);
    Put(first_ / "at-286-xms.json", R"({"name": "AT 286"})");
    Put(first_ / "at-386.json", R"({"name": "AT 386"})");
    Put(first_ / "xt.json", R"({"notes": "no name"})");
    Put(first_ / "broken.json", R"({"name": "Broken", "procesor": "8088"})");
    Put(first_ / "README.md", "not a profile");
    Put(second_ / "xt.json", R"({"name": "a later XT"})");
    Put(second_ / "ps2.json", R"({"name": "PS/2"})");
  }
  ~ProfileCatalogueTest() override { fs::remove_all(root_); }
  static void Put(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }
  std::vector<fs::path> Directories() const { return {first_, root_ / "missing", second_}; }

  const fs::path root_, first_, second_;
};

TEST_F(ProfileCatalogueTest, ListsEachNameOnceWithItsDescription) {
  const std::vector<ProfileEntry> profiles = ListProfiles(Directories());
  std::vector<std::pair<std::string, std::string>> listed;
  for (const ProfileEntry& p : profiles) listed.emplace_back(p.name, p.description);
  ASSERT_EQ(listed.size(), 5u);
  EXPECT_EQ(listed[0].first, "at-286-xms");
  EXPECT_EQ(listed[0].second, "AT 286");
  EXPECT_EQ(listed[1], (std::pair<std::string, std::string>{"at-386", "AT 386"}));
  EXPECT_EQ(listed[2].first, "broken");
  EXPECT_NE(listed[2].second.find("cannot be read"), std::string::npos) << listed[2].second;
  EXPECT_NE(listed[2].second.find("unknown field \"procesor\""), std::string::npos);
  EXPECT_EQ(listed[3], (std::pair<std::string, std::string>{"ps2", "PS/2"}));
  // The first directory's xt wins over the later one.
  EXPECT_EQ(listed[4], (std::pair<std::string, std::string>{"xt", "(no name given)"}));
  EXPECT_EQ(profiles[4].path, first_ / "xt.json");
}

TEST_F(ProfileCatalogueTest, FindsByNameOrUniquePrefixAndTakesPaths) {
  const struct {
    std::string word;
    fs::path found;  // empty: an error naming `error_names`
    const char* error_names;
  } cases[] = {
      {"at-286-xms", first_ / "at-286-xms.json", ""},
      {"at-286-xms.json", first_ / "at-286-xms.json", ""},
      {"at-286", first_ / "at-286-xms.json", ""},
      {"ps", second_ / "ps2.json", ""},
      {"xt", first_ / "xt.json", ""},
      {"at", {}, "'at' names more than one machine profile: at-286-xms at-386"},
      {"486", {}, "no machine profile named '486'"},
      {"", {}, "no machine profile named ''"},
      // A word with a slash is a path, whether or not it exists.
      {"./at-286", "./at-286", ""},
      {(second_ / "ps2.json").string(), second_ / "ps2.json", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    std::string error;
    EXPECT_EQ(FindProfile(c.word, Directories(), error), c.found);
    EXPECT_NE(error.find(c.error_names), std::string::npos) << error;
    if (!c.found.empty()) {
      EXPECT_EQ(error, "");
    }
  }
}

TEST_F(ProfileCatalogueTest, AnExistingFileOfThatNameIsAPath) {
  const fs::path here = fs::current_path();
  fs::current_path(root_);
  Put(root_ / "ps2", "{}");
  std::string error;
  EXPECT_EQ(FindProfile("ps2", Directories(), error), fs::path("ps2"));
  fs::current_path(here);
}

}  // namespace
}  // namespace vk
