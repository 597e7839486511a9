// FIND's lines, counts and headings, and TREE's drawing of a small tree.

#include <gtest/gtest.h>

#include "utility_fixture.hpp"

namespace vk::test {
namespace {

class FindTest : public UtilityFixture {
 protected:
  void SetUp() override {
    File(c() / "poem.txt", "The quick brown fox\r\njumps over the lazy dog\r\nTHE END\r\n");
    File(c() / "a.txt", "nothing here\n");
    File(c() / "sub" / "poem.txt", "a fox\n");
  }
};

TEST_F(FindTest, LinesCountsAndSwitches) {
  ExpectScreens({
      {"Find \"the\" poem.txt", {"", "---------- POEM.TXT", "jumps over the lazy dog"}},
      {"find /i \"the\" poem.txt",
       {"", "---------- POEM.TXT", "The quick brown fox", "jumps over the lazy dog", "THE END"}},
      {"find /v \"the\" poem.txt", {"", "---------- POEM.TXT", "The quick brown fox", "THE END"}},
      {"find /c \"the\" poem.txt", {"", "---------- POEM.TXT: 1"}},
      {"find /c /v \"the\" poem.txt", {"", "---------- POEM.TXT: 2"}},
      {"find /c /i \"the\" poem.txt", {"", "---------- POEM.TXT: 3"}},
      {"find /n /i \"end\" poem.txt", {"", "---------- POEM.TXT", "[3]THE END"}},
      {"find /n \"o\" poem.txt",
       {"", "---------- POEM.TXT", "[1]The quick brown fox", "[2]jumps over the lazy dog"}},
      {"Find \"quick brown\" poem.txt", {"", "---------- POEM.TXT", "The quick brown fox"}},
      {"find \"cat\" poem.txt", {"", "---------- POEM.TXT"}},
  });
}

TEST_F(FindTest, EveryFileAWildcardNamesAndPaths) {
  ExpectScreens({
      {"find \"fox\" *.txt",
       {"", "---------- A.TXT", "", "---------- POEM.TXT", "The quick brown fox"}},
      {"find \"fox\" sub\\poem.txt a.txt",
       {"", "---------- SUB\\POEM.TXT", "a fox", "", "---------- A.TXT"}},
      {"find /c \"fox\" C:\\SUB\\*.*", {"", "---------- C:\\SUB\\POEM.TXT: 1"}},
  });
}

TEST_F(FindTest, Answers) {
  ExpectScreens({
      {"Find the poem.txt", {"FIND: Parameter format not correct"}},
      {"Find ", {"FIND: Parameter format not correct"}},
      {"Find \"the\" ", {"Required parameter missing"}},
      {"Find \"the\" nothere.txt", {"File not found - NOTHERE.TXT"}},
      {"Find \"the\" sub", {"File not found - SUB"}},
      {"Find \"the\" q:x.txt", {"Invalid drive specification"}},
      {"Find /q \"the\" poem.txt", {"Invalid switch - /Q"}},
  });
}

class TreeTest : public UtilityFixture {
 protected:
  void SetUp() override {
    File(c() / "a.txt", "a");
    File(c() / "dos" / "x.exe", "x");
    File(c() / "dos" / "sub" / "y.txt", "y");
    Directory(c() / "empty");
    File(c() / "util" / "z.txt", "z");
    File(c() / ".hidden" / "secret.txt", "s");
  }
};

TEST_F(TreeTest, DirectoriesAndWithFTheirFiles) {
  ExpectScreens({
      {"tree",
       {"Directory PATH listing for Volume VELKARION", "Volume Serial Number is 1A2B-3C4D", "C:.",
        "├───dos", "│   └───sub", "├───empty", "└───util"}},
      {"tree /f",
       {"Directory PATH listing for Volume VELKARION", "Volume Serial Number is 1A2B-3C4D", "C:.",
        "│   a.txt", "│", "├───dos", "│   │   x.exe", "│   │", "│   └───sub", "│           y.txt",
        "│", "├───empty", "└───util", "        z.txt"}},
      {"tree /a",
       {"Directory PATH listing for Volume VELKARION", "Volume Serial Number is 1A2B-3C4D", "C:.",
        "+---dos", "|   \\---sub", "+---empty", "\\---util"}},
      {"tree C:\\dos /f",
       {"Directory PATH listing for Volume VELKARION", "Volume Serial Number is 1A2B-3C4D",
        "C:\\dos", "│   x.exe", "│", "└───sub", "        y.txt"}},
      {"tree empty",
       {"Directory PATH listing for Volume VELKARION", "Volume Serial Number is 1A2B-3C4D",
        "C:\\empty", "No sub-directories exist"}},
      {"tree d:", {"Directory PATH listing", "D:\\", "No sub-directories exist"}},
  });
}

TEST_F(TreeTest, ALinkIsShownButNotEntered) {
  fs::create_directory_symlink(c(), c() / "util" / "loop");
  EXPECT_EQ(Shown("tree util"),
            (Lines{"Directory PATH listing for Volume VELKARION",
                   "Volume Serial Number is 1A2B-3C4D", "C:\\util", "└───loop"}));
}

TEST_F(TreeTest, Answers) {
  ExpectScreens({
      {"tree nothere", {"Invalid path - NOTHERE"}},
      {"tree a.txt", {"Invalid path - A.TXT"}},
      {"tree q:", {"Invalid drive specification"}},
      {"tree /x", {"Invalid switch - /X"}},
      {"tree a b", {"Too many parameters"}},
  });
}

}  // namespace
}  // namespace vk::test
