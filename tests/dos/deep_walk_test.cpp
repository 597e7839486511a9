// The walks through subdirectories (DIR /S, TREE, ATTRIB /S, XCOPY, PKZIP) on a tree
// nested deeper than the host's path limit reach its bottom, and a tree
// deeper than their level limit is cut with a word, never silently.

#include <gtest/gtest.h>

#include <algorithm>

#include "deep_tree.hpp"
#include "utility_fixture.hpp"

namespace vk::test {
namespace {

// Rows of plain ASCII joined, each padded to the screen's 80 columns, so
// that a line longer than a row reads as it was written.
std::string Joined(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += row + std::string(80 - row.size(), ' ');
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

class DeepWalkTest : public UtilityFixture {
 protected:
  void SetUp() override {
    Directory(top());
    levels_ = LevelsPastPathLimit(top());
    ASSERT_TRUE(MakeDeepTree(top(), levels_, "deep.txt", "1234567"));
    StartIn(top());
  }
  void TearDown() override { RemoveDeepTree(top()); }

  fs::path top() const { return c() / "top"; }
  // The DOS path of the bottom directory.
  std::string Bottom() const {
    std::string path = "C:\\top";
    for (int level = 1; level <= levels_; ++level) path += "\\" + DeepLevelName(level);
    return path;
  }
  // Whether the screen `line` leaves (all but its first rows scrolled away)
  // ends as `tail` does.
  bool EndsAs(const std::string& line, const std::string& tail) {
    const std::string text = Joined(Shown(line));
    const std::size_t shown = std::min({text.size(), tail.size(), std::size_t{1000}});
    return shown > 0 && tail.ends_with(text.substr(text.size() - shown));
  }

  int levels_ = 0;
};

TEST_F(DeepWalkTest, TheWalksReachTheBottomOfATreeDeeperThanThePathLimit) {
  ASSERT_GT(Bottom().size(), static_cast<std::size_t>(PATH_MAX));
  EXPECT_TRUE(EndsAs("dir /s /b deep.txt", Bottom() + "\\deep.txt"));
  EXPECT_TRUE(EndsAs("attrib /s deep.txt", "  A          " + Bottom() + "\\deep.txt"));
  const std::string listing = Joined(Shown("dir /s deep.txt"));
  EXPECT_NE(listing.find("DEEP     TXT             7  "), std::string::npos);
  EXPECT_NE(listing.find("Total files listed:"), std::string::npos);
  // TREE /F indents each level by four columns; the file is one level in.
  const std::string tree = Joined(Shown("tree /f /a"));
  EXPECT_NE(tree.find("\\---" + DeepLevelName(levels_)), std::string::npos);
  EXPECT_TRUE(
      tree.ends_with(std::string(static_cast<std::size_t>(4 * levels_ + 4), ' ') + "deep.txt"));
}

// XCOPY makes the copy at the same depth; PKZIP takes the file in with its
// whole path.
TEST_F(DeepWalkTest, CopiesAndArchivesReachTheBottomToo) {
  Directory(c() / "copy");
  EXPECT_EQ(Shown("xcopy *.* \\copy\\ /s").back(), "        1 File(s) copied");
  EXPECT_EQ(ReadDeep(c() / "copy", levels_, "deep.txt"), "1234567");
  RemoveDeepTree(c() / "copy");

  Run("pkzip -rp \\deep.zip *.*");
  std::string error;
  const auto archive = host_.utilities.OpenZip(c() / "deep.zip", error);
  ASSERT_NE(archive, nullptr) << error;
  ASSERT_EQ(archive->Entries().size(), 1u);
  std::string stored;
  for (int level = 1; level <= levels_; ++level) stored += DeepLevelName(level) + "/";
  EXPECT_EQ(archive->Entries()[0].name, stored + "deep.txt");
  EXPECT_EQ(archive->Entries()[0].size, 7u);
}

TEST_F(DosFixture, AWalkPastItsLevelLimitSaysWhichDirectoryItDoesNotEnter) {
  fs::path bottom = c() / "t";
  std::string shown = "C:\\t";
  for (int level = 1; level <= 130; ++level) {
    bottom /= "a";
    if (level <= 129) shown += "\\a";
  }
  File(bottom / "lost.txt", "");
  StartIn(c() / "t");
  const std::string message = "Directory nested too deeply, not entered - " + shown;
  File(c() / "t" / "top.txt", "");
  Directory(c() / "copy");
  for (const char* line :
       {"dir /s /b", "tree /a", "attrib /s *.*", "xcopy *.* \\copy\\ /s", "pkzip -rp \\t.zip"}) {
    const std::string text = Joined(Shown(line));
    EXPECT_NE(text.find(message), std::string::npos) << line;
    EXPECT_EQ(text.find("lost.txt"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace vk::test
