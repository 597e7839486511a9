#include "machine/profile_catalogue.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vk {
namespace {

TEST(MatchProfileTest, AWholeNameOrAPrefixOnlyOneNameHas) {
  const std::vector<ProfileEntry> profiles = {
      {"at-286-xms", "/p/at-286-xms.json", "AT 286"},
      {"at-386", "/p/at-386.json", "AT 386"},
      {"xt", "/p/xt.json", "XT"},
      {"xt-8088", "/p/xt-8088.json", "XT 8088"},
  };
  const struct {
    const char* word;
    const char* found;  // empty: `error` is the message
    const char* error;
  } cases[] = {
      {"at-386", "/p/at-386.json", ""},
      {"at-386.json", "/p/at-386.json", ""},
      {"at-2", "/p/at-286-xms.json", ""},
      // A whole name wins over the longer names it begins.
      {"xt", "/p/xt.json", ""},
      {"xt-", "/p/xt-8088.json", ""},
      {"at", "", "'at' names more than one machine profile: at-286-xms at-386"},
      {"at.json", "", "'at.json' names more than one machine profile: at-286-xms at-386"},
      {"486", "",
       "no machine profile named '486' (--list-machines lists them; a file is given by its path)"},
      {"", "",
       "no machine profile named '' (--list-machines lists them; a file is given by its path)"},
      {".json", "",
       "no machine profile named '.json' (--list-machines lists them; a file is given by its "
       "path)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    std::string error;
    EXPECT_EQ(MatchProfile(c.word, profiles, error), std::filesystem::path(c.found));
    EXPECT_EQ(error, c.error);
  }
}

TEST(MatchProfileTest, NoProfilesNoMatch) {
  std::string error;
  EXPECT_EQ(MatchProfile("xt", {}, error), std::filesystem::path());
  EXPECT_NE(error.find("no machine profile named 'xt'"), std::string::npos) << error;
}

}  // namespace
}  // namespace vk
