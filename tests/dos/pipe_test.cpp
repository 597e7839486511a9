// Redirection (> >> <) on internal commands and host programs, to files and
// devices, through the one writer of users' files; pipes of any length
// between them, held in memory and then in a scratch file; MORE, SORT and
// FIND reading their input.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dos/session.hpp"
#include "dos_fixture.hpp"

namespace vk::test {
namespace {

using Lines = std::vector<std::string>;

class PipeTest : public DosFixture {
 protected:
  // An executable file in C:\BIN, on the layer's PATH.
  void Program(const std::string& name) {
    File(c() / "bin" / name, "#!/bin/false\n");
    fs::permissions(c() / "bin" / name, fs::perms::owner_exec, fs::perm_options::add);
    Run("path c:\\bin");
  }
};

TEST_F(PipeTest, RedirectionInAnySpacingWritesDosLines) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"echo hello>out.txt", "hello\r\n"},
      {"echo more >> out.txt", "hello\r\nmore \r\n"},
      {">>out.txt echo last", "hello\r\nmore \r\nlast\r\n"},
      {"echo anew > OUT.TXT", "anew \r\n"},  // the file there, in any case
      {"  ver>out.txt", "\r\nVelkarion DOS Version 7.10\r\nRunning on Testix 1.0\r\n"},
  };
  for (const auto& [line, content] : cases) {
    EXPECT_EQ(Shown(line), Lines{}) << line;
    EXPECT_EQ(Read(c() / "out.txt"), content) << line;
  }
  EXPECT_FALSE(fs::exists(c() / "OUT.TXT") && !fs::equivalent(c() / "OUT.TXT", c() / "out.txt"));
  // A name of its own: a new file in the directory named.
  Directory(c() / "sub");
  EXPECT_EQ(Shown("echo there > sub\\made.txt"), Lines{});
  EXPECT_EQ(Read(c() / "sub" / "made.txt"), "there \r\n");
}

TEST_F(PipeTest, InputRedirectionAndSort) {
  File(c() / "names.txt", "pear\r\nApple\nbanana\r\ncherry\napple pie\n");
  const std::vector<std::pair<std::string, Lines>> cases = {
      {"sort<names.txt", {"Apple", "apple pie", "banana", "cherry", "pear"}},
      {"sort /r < names.txt", {"pear", "cherry", "banana", "apple pie", "Apple"}},
      {"sort /+2 names.txt", {"banana", "pear", "cherry", "Apple", "apple pie"}},
      {"type names.txt | sort | find /c \"an\"", {"1"}},
      {"find \"e\" < names.txt", {"pear", "Apple", "cherry", "apple pie"}},
      {"more < names.txt", {"pear", "Apple", "banana", "cherry", "apple pie"}},
      {"sort /x < names.txt", {"Invalid switch - /X"}},
      {"sort /+0 < names.txt", {"Invalid switch - /+0"}},
  };
  for (const auto& [line, rows] : cases) EXPECT_EQ(Shown(line), rows) << line;
  EXPECT_EQ(Shown("sort < names.txt > sorted.txt"), Lines{});
  EXPECT_EQ(Read(c() / "sorted.txt"), "Apple\r\napple pie\r\nbanana\r\ncherry\r\npear\r\n");
  // Sorted in place: the old file is read whole before the new one takes its name.
  EXPECT_EQ(Shown("sort /r < sorted.txt > sorted.txt"), Lines{});
  EXPECT_EQ(Read(c() / "sorted.txt"), "pear\r\ncherry\r\nbanana\r\napple pie\r\nApple\r\n");
}

TEST_F(PipeTest, DevicesAsTargetsAndSources) {
  File(c() / "keep.txt", "kept");
  const std::vector<std::pair<std::string, Lines>> cases = {
      {"type keep.txt > nul", {}},
      {"type keep.txt > C:\\NUL.TXT", {}},
      {"type keep.txt > con", {"kept"}},
      {"type keep.txt > prn", {"Write fault error writing device PRN"}},
      {"sort < nul", {}},
      {"type nul", {}},
  };
  for (const auto& [line, rows] : cases) EXPECT_EQ(Shown(line), rows) << line;
  EXPECT_FALSE(fs::exists(c() / "nul"));
  EXPECT_FALSE(fs::exists(c() / "NUL.TXT"));
  EXPECT_FALSE(fs::exists(c() / "prn"));
}

TEST_F(PipeTest, WhatCannotBeRedirectedSaysSoAndRunsNothing) {
  Directory(c() / "sub");
  File(c() / "locked.txt", "locked");
  fs::permissions(c() / "locked.txt", fs::perms::owner_write, fs::perm_options::remove);
  const std::vector<std::pair<std::string, Lines>> cases = {
      {"echo x > sub", {"File creation error"}},
      {"echo x > *.txt", {"File creation error"}},
      {"echo x > nosuch\\x.txt", {"File creation error"}},
      {"echo x > q:\\x.txt", {"File creation error"}},
      {"echo x > locked.txt", {"File creation error"}},
      {"sort < nothere.txt", {"File not found"}},
      {"sort < sub", {"File not found"}},
      {"dir >", {"Syntax error"}},
      {"dir | | sort", {"Syntax error"}},
  };
  for (const auto& [line, rows] : cases) EXPECT_EQ(Shown(line), rows) << line;
  fs::permissions(c() / "locked.txt", fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(Read(c() / "locked.txt"), "locked");
  EXPECT_TRUE(host_.programs.empty());
}

// The target keeps its old bytes when the writing fails half way (a full
// disk) or Ctrl-C stops the command.
TEST_F(PipeTest, AFailedOrStoppedRedirectionLeavesTheOldFile) {
  std::string big;
  for (int i = 0; i < 500; ++i) big += "line " + std::to_string(i) + "\r\n";
  File(c() / "big.txt", big);
  File(c() / "out.txt", "old");
  host_.room = 100;
  EXPECT_EQ(Shown("type big.txt > out.txt"), Lines{"Write fault - OUT.TXT"});
  EXPECT_EQ(Read(c() / "out.txt"), "old");
  host_.room.reset();
  keys().AfterLooks(20).Press("\x03");
  EXPECT_EQ(Shown("sort < big.txt > out.txt"), Lines{"^C"});
  EXPECT_EQ(Read(c() / "out.txt"), "old");
  EXPECT_EQ(Shown("sort < big.txt >> out.txt"), Lines{});
  EXPECT_TRUE(Read(c() / "out.txt").starts_with("oldline 0\r\nline 1\r\nline 10\r\n"));
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(c(), error))
    EXPECT_TRUE(entry.path().filename() == "big.txt" || entry.path().filename() == "out.txt")
        << entry.path();
}

TEST_F(PipeTest, HostProgramsReadAndWriteRealPipes) {
  Program("tool");
  File(c() / "caf\xc3\xa9.txt", "x");
  File(c() / "raw.txt", "caf\xc3\xa9\r\nsecond\r\n");
  // The layer's text reaches a program as the host's (UTF-8).
  EXPECT_EQ(Shown("dir /b *.txt | tool"), Lines{"(program ran)"});
  ASSERT_EQ(host_.programs.size(), 1u);
  EXPECT_EQ(host_.programs[0].input, "caf\xc3\xa9.txt\r\nraw.txt\r\n");
  // A file's bytes reach it as they are.
  EXPECT_EQ(Shown("type raw.txt | tool"), Lines{"(program ran)"});
  EXPECT_EQ(host_.programs[1].input, "caf\xc3\xa9\r\nsecond\r\n");
  EXPECT_EQ(Shown("tool < raw.txt"), Lines{"(program ran)"});
  EXPECT_EQ(host_.programs[2].input, "caf\xc3\xa9\r\nsecond\r\n");
  EXPECT_EQ(Shown("tool"), Lines{"(program ran)"});
  EXPECT_FALSE(host_.programs[3].input);  // its terminal
  // Its output goes on through a pipe or into a file.
  host_.program_output = "zebra\nant\nmoose\n";
  EXPECT_EQ(Shown("tool | sort"), (Lines{"ant", "moose", "zebra"}));
  EXPECT_EQ(Shown("tool | tool | find /c /v \"\""), Lines{"3"});
  EXPECT_FALSE(host_.programs[5].input);
  EXPECT_EQ(host_.programs[6].input, "zebra\nant\nmoose\n");
  EXPECT_EQ(Shown("tool > out.txt"), Lines{});
  EXPECT_EQ(Read(c() / "out.txt"), "zebra\nant\nmoose\n");
}

TEST_F(PipeTest, APipePastItsMemoryGoesThroughAScratchFile) {
  Layer().GetSession().pipe_memory = 64;
  std::string big;
  for (int i = 0; i < 1000; ++i) big += (i % 3 == 0 ? "fizz " : "buzz ") + std::to_string(i) + "\n";
  File(c() / "big.txt", big);
  EXPECT_EQ(Shown("type big.txt | find /c \"fizz\""), Lines{"334"});
  EXPECT_EQ(host_.scratch_files, 1);
  EXPECT_EQ(Shown("type big.txt | sort /r | sort | find /c \"buzz\""), Lines{"666"});
  EXPECT_EQ(host_.scratch_files, 4);
  EXPECT_EQ(Shown("echo small | find /c \"small\""), Lines{"1"});
  EXPECT_EQ(host_.scratch_files, 4);
}

// What goes past the memory reaches the scratch file in pieces, the last
// of them when the next stage starts reading; a scratch file that takes no
// more stops the stage writing, or, for that last piece, fails the reading.
TEST_F(PipeTest, AScratchFileThatTakesNoMoreFailsThePipe) {
  Layer().GetSession().pipe_memory = 64;
  std::string big;
  for (int i = 0; big.size() < 90 * 1024; ++i) big += "fizz " + std::to_string(i) + "\n";
  File(c() / "big.txt", big);
  const std::string count = std::to_string(std::count(big.begin(), big.end(), '\n'));
  host_.scratch_room = 200 * 1024;
  EXPECT_EQ(Shown("type big.txt | find /c \"fizz\""), Lines{count});
  host_.scratch_room = 80 * 1024;  // the first piece and not the rest
  EXPECT_EQ(Shown("type big.txt | find /c \"fizz\""), Lines{"Read fault - FIND"});
  host_.scratch_room = 30 * 1024;  // not even the first piece
  EXPECT_EQ(Shown("type big.txt | find /c \"fizz\""), Lines{"Intermediate file error during pipe"});
}

TEST_F(PipeTest, CommandsReadTheirQuestionsAnswersFromTheirInput) {
  File(c() / "sub" / "a.txt", "a");
  File(c() / "sub" / "b.txt", "b");
  EXPECT_EQ(Shown("echo y | del sub\\*.*"),
            (Lines{"All files in directory will be deleted!", "Are you sure (Y/N)?y"}));
  EXPECT_FALSE(fs::exists(c() / "sub" / "a.txt"));
  // Once the input has ended, the keyboard answers.
  File(c() / "answers.txt", "13-45-96\r\n");
  keys().Line("");
  EXPECT_EQ(Shown("date < answers.txt"),
            (Lines{"Current date is Thu 03-07-1996", "Enter new date (mm-dd-yy): 13-45-96",
                   "Invalid date", "Enter new date (mm-dd-yy):"}));
  // MORE with nothing to read ends at once; so does SORT.
  const std::size_t keys_taken = SeenAtKeys().size();
  EXPECT_EQ(Shown("more"), Lines{});
  EXPECT_EQ(Shown("sort"), Lines{});
  EXPECT_EQ(SeenAtKeys().size(), keys_taken);
}

TEST_F(PipeTest, CtrlCStopsTheWholePipe) {
  Program("tool");
  std::string big;
  for (int i = 0; i < 2000; ++i) big += "line\n";
  File(c() / "big.txt", big);
  keys().AfterLooks(10).Press("\x03");
  EXPECT_EQ(Shown("type big.txt | sort | tool"), Lines{"^C"});
  EXPECT_TRUE(host_.programs.empty());
}

TEST_F(PipeTest, ABatchFilesLinesGoWhereTheBatchFileWasSent) {
  File(c() / "list.bat", "@echo off\necho zulu\necho alpha\nver | find \"Testix\"\n");
  EXPECT_EQ(Shown("list | sort"), (Lines{"alpha", "Running on Testix 1.0", "zulu"}));
  EXPECT_EQ(Shown("list > out.txt"), Lines{});
  EXPECT_EQ(Read(c() / "out.txt"), "zulu\r\nalpha\r\nRunning on Testix 1.0\r\n");
  // A line of it redirected goes its own way.
  File(c() / "split.bat", "@echo off\necho one\necho two > two.txt\necho three\n");
  EXPECT_EQ(Shown("split > out.txt"), Lines{});
  EXPECT_EQ(Read(c() / "out.txt"), "one\r\nthree\r\n");
  EXPECT_EQ(Read(c() / "two.txt"), "two \r\n");
  // Where the batch file's output takes no more, the batch file stops there
  // once, and the file it was to replace is as it was.
  File(c() / "many.bat", "@echo off\necho first line\necho second line\necho third line\n");
  host_.room = 20;
  EXPECT_EQ(Shown("many > out.txt"), Lines{"Write fault - OUT.TXT"});
  EXPECT_EQ(Read(c() / "out.txt"), "one\r\nthree\r\n");
}

}  // namespace
}  // namespace vk::test
