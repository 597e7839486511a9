// MOVE and DELTREE: files moved (renamed, or copied whole and then removed),
// directories renamed, trees deleted, each asked for unless /Y; what is
// left on disk after a refusal, a "No" and Ctrl-C.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "dos/session.hpp"
#include "dos_fixture.hpp"

namespace vk::test {
namespace {

using Lines = std::vector<std::string>;

class MoveTest : public DosFixture {
 protected:
  std::set<std::string> NamesIn(const fs::path& directory) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
      names.insert(entry.path().filename().string());
    return names;
  }
  int Errorlevel() { return Layer().GetSession().errorlevel; }
};

TEST_F(MoveTest, FilesMoveIntoADirectoryOrToANewName) {
  File(c() / "a.txt", "a", 1995, 5, 1);
  File(c() / "b.log", "b");
  File(c() / "c.log", "c");
  Directory(c() / "sub");
  const std::vector<std::pair<std::string, Lines>> steps = {
      {"move a.txt sub", {"C:\\a.txt => C:\\sub\\a.txt [ok]"}},
      {"move *.log sub\\b.new", {"Cannot move multiple files to a single file"}},
      {"move sub\\a.txt,b.log d:\\",
       {"C:\\sub\\a.txt => D:\\a.txt [ok]", "C:\\b.log => D:\\b.log [ok]"}},
      {"move c.log c.txt", {"C:\\c.log => C:\\c.txt [ok]"}},
      {"move nothere.txt sub", {"File not found - nothere.txt"}},
      {"move c.txt nosuch\\x.txt", {"Path not found"}},
      {"move c.txt", {"Required parameter missing"}},
      {"move c.txt c.txt", {"File cannot be copied onto itself"}},
  };
  for (const auto& [line, rows] : steps) EXPECT_EQ(Shown(line), rows) << line;
  EXPECT_EQ(NamesIn(c()), (std::set<std::string>{"c.txt", "sub"}));
  EXPECT_EQ(NamesIn(d()), (std::set<std::string>{"a.txt", "b.log"}));
  EXPECT_EQ(Read(d() / "a.txt"), "a");
  File(d() / "same time", "", 1995, 5, 1);  // the moved file keeps its time
  EXPECT_EQ(fs::last_write_time(d() / "a.txt"), fs::last_write_time(d() / "same time"));
  fs::remove(d() / "same time");
  EXPECT_EQ(Errorlevel(), 1);  // the last line failed
  EXPECT_EQ(Shown("move c.txt sub"), Lines{"C:\\c.txt => C:\\sub\\c.txt [ok]"});
  EXPECT_EQ(Errorlevel(), 0);
}

TEST_F(MoveTest, AFileThereIsReplacedOnlyWhenTheAnswerSaysSo) {
  File(c() / "a.txt", "new a");
  File(c() / "b.txt", "new b");
  File(c() / "sub" / "a.txt", "old a");
  File(c() / "sub" / "b.txt", "old b");
  keys().After(1).Type("n").After(1).Type("y");
  EXPECT_EQ(Shown("move *.txt sub"), (Lines{"Overwrite C:\\sub\\a.txt (Yes/No/All)? N",
                                            "Overwrite C:\\sub\\b.txt (Yes/No/All)? Y",
                                            "C:\\b.txt => C:\\sub\\b.txt [ok]"}));
  EXPECT_EQ(Read(c() / "a.txt"), "new a");
  EXPECT_EQ(Read(c() / "sub" / "a.txt"), "old a");
  EXPECT_EQ(Read(c() / "sub" / "b.txt"), "new b");
  EXPECT_FALSE(fs::exists(c() / "b.txt"));
  EXPECT_EQ(Shown("move /y a.txt sub"), Lines{"C:\\a.txt => C:\\sub\\a.txt [ok]"});
  EXPECT_EQ(Read(c() / "sub" / "a.txt"), "new a");
  EXPECT_EQ(NamesIn(c() / "sub"), (std::set<std::string>{"a.txt", "b.txt"}));
}

// Onto another device a file is copied whole before it is removed; a copy
// that fails leaves the source where it was.
TEST_F(MoveTest, AcrossDevicesACopyThenTheSourceRemoved) {
  host_.renames_across_devices = true;
  File(c() / "a.txt", std::string(3000, 'a'));
  File(c() / "b.txt", std::string(3000, 'b'));
  EXPECT_EQ(Shown("move a.txt d:"), Lines{"C:\\a.txt => D:\\a.txt [ok]"});
  EXPECT_EQ(Read(d() / "a.txt"), std::string(3000, 'a'));
  EXPECT_FALSE(fs::exists(c() / "a.txt"));
  host_.room = 1000;
  EXPECT_EQ(Shown("move b.txt d:"), Lines{"Write fault - b.txt"});
  EXPECT_EQ(Read(c() / "b.txt"), std::string(3000, 'b'));
  EXPECT_EQ(NamesIn(d()), std::set<std::string>{"a.txt"});
}

TEST_F(MoveTest, ADirectoryTakesANewNameNotTaken) {
  File(c() / "old" / "in.txt", "in");
  Directory(c() / "taken");
  Directory(c() / "here");
  Run("cd here");
  const std::vector<std::pair<std::string, Lines>> steps = {
      {"move \\old \\new", {"C:\\old => C:\\new [ok]"}},
      {"move \\new \\taken", {"Unable to create destination"}},
      {"move \\here \\there", {"Unable to create destination"}},  // the current directory
  };
  for (const auto& [line, rows] : steps) EXPECT_EQ(Shown(line), rows) << line;
  EXPECT_EQ(Read(c() / "new" / "in.txt"), "in");
  EXPECT_EQ(NamesIn(c()), (std::set<std::string>{"here", "new", "taken"}));
}

TEST_F(MoveTest, DeltreeAsksForEachItemUnlessY) {
  File(c() / "tree" / "a.txt", "a");
  File(c() / "tree" / "deep" / "deeper" / "b.txt", "b");
  File(c() / "tree" / ".hidden", "h");
  fs::create_symlink(c() / "keep", c() / "tree" / "link");
  File(c() / "keep" / "kept.txt", "kept");
  File(c() / "one.tmp", "1");
  File(c() / "two.tmp", "2");
  keys().After(1).Type("y").After(1).Type("n").After(1).Type("y");
  EXPECT_EQ(Shown("deltree tree *.tmp"),
            (Lines{"Delete directory \"TREE\" and all its subdirectories? [yn] Y",
                   "Deleting TREE...", "Delete file \"ONE.TMP\"? [yn] N",
                   "Delete file \"TWO.TMP\"? [yn] Y", "Deleting TWO.TMP..."}));
  EXPECT_EQ(NamesIn(c()), (std::set<std::string>{"keep", "one.tmp"}));
  EXPECT_EQ(Read(c() / "keep" / "kept.txt"), "kept");  // a link is removed, not followed
  EXPECT_EQ(Shown("deltree /y *.tmp"), (Lines{"Deleting ONE.TMP..."}));
  Run("cd keep");
  EXPECT_EQ(Shown("deltree /y \\keep"), Lines{"Attempt to remove current directory - \\KEEP"});
  EXPECT_EQ(Shown("deltree"), Lines{"Required parameter missing"});
  EXPECT_TRUE(fs::exists(c() / "keep" / "kept.txt"));
}

TEST_F(MoveTest, CtrlCStopsDeltreeBetweenEntries) {
  for (int i = 0; i < 50; ++i) File(c() / "tree" / ("f" + std::to_string(i) + ".txt"), "x");
  keys().AfterLooks(10).Press("\x03");
  const Lines rows = Shown("deltree /y tree");
  EXPECT_EQ(rows, (Lines{"Deleting TREE...", "^C"}));
  EXPECT_TRUE(fs::exists(c() / "tree"));
  EXPECT_FALSE(NamesIn(c() / "tree").empty());
}

}  // namespace
}  // namespace vk::test
