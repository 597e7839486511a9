// XCOPY: /S against /E with empty directories, the target's question, the
// overwrite question, and its answers.

#include <gtest/gtest.h>

#include "utility_fixture.hpp"

namespace vk::test {
namespace {

class XcopyTest : public UtilityFixture {
 protected:
  void SetUp() override {
    File(d() / "readme.txt", "read me");
    File(d() / "docs" / "guide.txt", "guide", 1995, 12, 24, 8, 30);
    Directory(d() / "docs" / "empty");
    Directory(d() / "blank");
    File(d() / ".git" / "config", "hidden");
  }
};

TEST_F(XcopyTest, SCopiesTreesWithoutEmptyDirectoriesAndEWithThem) {
  keys().After(1).Type("d");
  EXPECT_EQ(Shown("xcopy D:*.* C:\\EXE /s"),
            (Lines{"Does EXE specify a file name", "or directory name on the target",
                   "(F = file, D = directory)?D", "Reading source file(s)...", "D:readme.txt",
                   "D:docs\\guide.txt", "        2 File(s) copied"}));
  EXPECT_EQ(Read(c() / "EXE" / "readme.txt"), "read me");
  EXPECT_EQ(Read(c() / "EXE" / "docs" / "guide.txt"), "guide");
  EXPECT_EQ(fs::last_write_time(c() / "EXE" / "docs" / "guide.txt"),
            fs::last_write_time(d() / "docs" / "guide.txt"));
  EXPECT_FALSE(fs::exists(c() / "EXE" / "blank"));
  EXPECT_FALSE(fs::exists(c() / "EXE" / "docs" / "empty"));
  EXPECT_FALSE(fs::exists(c() / "EXE" / ".git"));

  EXPECT_EQ(Shown("xcopy D:*.* C:\\ALL\\ /e"),
            (Lines{"Reading source file(s)...", "D:readme.txt", "D:docs\\guide.txt",
                   "        2 File(s) copied"}));
  EXPECT_TRUE(fs::is_directory(c() / "ALL" / "blank"));
  EXPECT_TRUE(fs::is_directory(c() / "ALL" / "docs" / "empty"));
  EXPECT_EQ(Read(c() / "ALL" / "docs" / "guide.txt"), "guide");
}

TEST_F(XcopyTest, WithoutSwitchesOnlyTheFilesOfTheDirectory) {
  Run("md C:\\EXE");
  ExpectScreens({
      {"xcopy D:\\ C:\\EXE",
       {"Reading source file(s)...", "D:\\readme.txt", "        1 File(s) copied"}},
      {"xcopy D:*.*  /e",  // the menu's line with an empty path: the current directory
       {"Reading source file(s)...", "D:readme.txt", "D:docs\\guide.txt",
        "        2 File(s) copied"}},
  });
  EXPECT_TRUE(fs::is_directory(c() / "blank"));
  EXPECT_EQ(Read(c() / "docs" / "guide.txt"), "guide");
}

TEST_F(XcopyTest, AsksBeforeReplacingAndAnAnswerOfFileCopiesToOneFile) {
  Run("xcopy D:*.* C:\\EXE\\ /s");
  File(c() / "EXE" / "readme.txt", "old");
  keys().After(1).Type("a");
  EXPECT_EQ(Shown("xcopy D:*.* C:\\EXE /s"),
            (Lines{"Reading source file(s)...", "D:readme.txt",
                   "Overwrite C:\\EXE\\readme.txt (Yes/No/All)? A", "D:docs\\guide.txt",
                   "        2 File(s) copied"}));
  EXPECT_EQ(Read(c() / "EXE" / "readme.txt"), "read me");
  File(c() / "EXE" / "readme.txt", "old");
  EXPECT_EQ(Shown("xcopy D:readme.txt C:\\EXE /y"),
            (Lines{"Reading source file(s)...", "D:readme.txt", "        1 File(s) copied"}));
  keys().After(1).Type("x").Type("F");  // a key that is no answer is passed over
  EXPECT_EQ(Shown("xcopy D:readme.txt C:\\new.txt"),
            (Lines{"Does NEW.TXT specify a file name", "or directory name on the target",
                   "(F = file, D = directory)?F", "Reading source file(s)...", "D:readme.txt",
                   "        1 File(s) copied"}));
  EXPECT_EQ(Read(c() / "new.txt"), "read me");
}

TEST_F(XcopyTest, Answers) {
  File(c() / "sub" / "x.txt", "x");
  ExpectScreens({
      {"xcopy", {"Invalid number of parameters"}},
      {"xcopy a b c", {"Invalid number of parameters"}},
      {"xcopy D:*.zip C:\\", {"File not found - *.zip", "        0 File(s) copied"}},
      {"xcopy q:*.* C:\\", {"Invalid drive specification"}},
      {"xcopy D:nodir\\*.* C:\\", {"Path not found"}},
      {"xcopy *.* C:\\sub /s", {"Cannot perform a cyclic copy"}},
      {"xcopy D:*.* C:\\ /q", {"Invalid switch - /Q"}},
  });
  EXPECT_FALSE(fs::exists(c() / "sub" / "sub"));
}

}  // namespace
}  // namespace vk::test
