// Batch files: found as DOS finds them, run line by line with ECHO, %0-%9,
// SHIFT, GOTO, IF, FOR, CALL, CHOICE and ERRORLEVEL, and stopped by Ctrl-C.
// Each file is small and its output worked out by hand.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dos/session.hpp"
#include "dos_fixture.hpp"

namespace vk::test {
namespace {

using Lines = std::vector<std::string>;

struct BatchCase {
  std::string title;
  std::vector<std::pair<std::string, std::string>> files;  // C:\ paths and contents
  std::string line;                                        // typed at the prompt
  Lines shown;                                             // the rows it writes
  std::function<void(ScriptedKeys&)> keys = nullptr;
};

class BatchTest : public DosFixture {
 protected:
  void RunCase(const BatchCase& c) {
    SCOPED_TRACE(c.title);
    for (const auto& [name, content] : c.files) File(c_drive() / name, content);
    if (c.keys) c.keys(keys());
    EXPECT_EQ(Shown(c.line), c.shown);
    EXPECT_TRUE(keys().Empty());
  }
  fs::path c_drive() const { return c(); }
};

TEST_F(BatchTest, ParametersEchoAndTheLinesOfAFile) {
  const std::vector<BatchCase> cases = {
      {"echo off, a parameter, CR LF line ends",
       {{"hello.bat", "@echo off\r\necho Hello, %1!\r\n"}},
       "hello World",
       {"Hello, World!"}},
      {"echo on shows each line after a blank line, with the prompt; @ hides one",
       {{"show.bat", "echo one\nrem nothing here\n@echo quiet\n"}},
       "show",
       {"", "C:\\>echo one", "one", "", "C:\\>rem nothing here", "quiet"}},
      {"%0 as typed, %% a percent sign, parameters cut at blanks, commas and ;",
       {{"args.bat", "@echo off\necho [%0] [%1] [%2] [%3] [%4]\necho 100%%\n"}},
       "ARGS a,b;\"c d\"  e",
       {"[ARGS] [a] [b] [\"c d\"] [e]", "100%"}},
      {"variables of the environment; an unset one is empty in a batch file",
       {{"vars.bat", "@echo off\nset greeting=hi there\necho %greeting%/%unset%/\n"}},
       "vars.bat",
       {"hi there//"}},
      {"labels are never run; a UTF-8 line is shown in code page 437; Ctrl-Z ends the file",
       {{"misc.bat",
         "@echo off\n:start here\necho caf\xc3\xa9\necho caf\x82 in code page 437\n\x1a"
         "echo after the end\n"}},
       "misc",
       {"caf\xc3\xa9", "caf\xc3\xa9 in code page 437"}},
  };
  for (const BatchCase& c : cases) RunCase(c);
  // ECHO OFF lasts only as long as the batch file.
  EXPECT_EQ(Shown("echo"), Lines{"ECHO is on"});
}

TEST_F(BatchTest, GotoShiftAndNestedCall) {
  const std::vector<BatchCase> cases = {
      {"CALL with SHIFT through every parameter, then back",
       {{"outer.bat", "@echo off\ncall inner.bat a b c\necho back in %0\n"},
        {"inner.bat",
         "@echo off\n:loop\nif \"%1\"==\"\" goto end\necho arg %1\nshift\ngoto loop\n"
         ":end\necho inner done, %%0 is %0\n"}},
       "outer",
       {"arg a", "arg b", "arg c", "inner done, %0 is c", "back in outer"}},
      {"a batch file named without CALL takes the first one's place",
       {{"first.bat", "@echo off\necho first\nsecond x\necho never shown\n"},
        {"second.bat", "echo second %1\n"}},
       "first",
       {"first", "second x"}},
      {"a label in any case, its first eight characters",
       {{"jump.bat", "@echo off\ngoto LongLabelName\necho skipped\n:longlabe\necho landed\n"}},
       "jump",
       {"landed"}},
      {"a missing label ends the batch file",
       {{"lost.bat", "@echo off\ngoto nowhere\necho not shown\n"}},
       "lost",
       {"Label not found"}},
      {"CALL nested too deep stops",
       {{"self.bat", "@call self.bat\n"}},
       "self",
       {"Too many batch files called one inside another"}},
  };
  for (const BatchCase& c : cases) RunCase(c);
}

TEST_F(BatchTest, IfForms) {
  Directory(c() / "sub");
  File(c() / "a.txt", "a");
  File(c() / "b.log", "b");
  const std::vector<BatchCase> cases = {
      {"IF EXIST and IF NOT EXIST, wildcards, a directory through NUL",
       {{"exist.bat",
         "@echo off\nif exist a.txt echo a.txt is there\n"
         "if not exist nothere.txt echo nothere.txt is not\n"
         "if exist sub\\nul echo sub is a directory\nif exist sub echo never: a directory\n"
         "if exist *.log echo a log\nif exist A.TXT echo any case\n"}},
       "exist",
       {"a.txt is there", "nothere.txt is not", "sub is a directory", "a log", "any case"}},
      {"IF string==string, letter for letter, blanks around == allowed",
       {{"same.bat",
         "@echo off\nif \"%1\"==\"go\" echo went\nif not \"%1\"==\"go\" echo stayed\n"
         "if %1 == go echo spaced\nif %1==GO echo never: case counts\n"}},
       "same go",
       {"went", "spaced"}},
      {"IF without its command, or with a broken comparison",
       {{"bad.bat", "@echo off\nif exist a.txt\nif a= echo x\nif errorlevel x echo y\n"}},
       "bad",
       {"Syntax error", "Syntax error", "Syntax error"}},
  };
  for (const BatchCase& c : cases) RunCase(c);
}

TEST_F(BatchTest, ForOverWordsAndWildcards) {
  File(c() / "b.txt", "b");
  File(c() / "a.txt", "a");
  File(c() / "c.log", "c");
  Directory(c() / "dir.txt");
  File(c() / "sub" / "deep.txt", "d");
  const std::vector<BatchCase> cases = {
      {"words and files; directories are not files",
       {{"each.bat",
         "@echo off\nfor %%w in (one,two three) do echo word %%w\n"
         "for %%f in (*.txt sub\\*.txt) do echo file %%f\n"
         "for %%f in (*.none) do echo never\n"}},
       "each",
       {"word one", "word two", "word three", "file a.txt", "file b.txt", "file sub\\deep.txt"}},
      {"FOR is not nested; a broken FOR is a syntax error",
       {{"nest.bat",
         "@echo off\nfor %%a in (1) do for %%b in (2) do echo x\nfor %%a (1) do echo x\n"
         "for %%a in (1) echo x\n"}},
       "nest",
       {"FOR cannot be nested", "Syntax error", "Syntax error"}},
  };
  for (const BatchCase& c : cases) RunCase(c);
  // At the prompt the variable takes one percent sign.
  EXPECT_EQ(Shown("for %x in (*.log) do type %x"), Lines{"c"});
}

TEST_F(BatchTest, ChoiceSetsTheErrorlevelIfTests) {
  const std::string pick =
      "@echo off\nchoice /c:abc Pick one\nif errorlevel 3 goto c\nif errorlevel 2 goto b\n"
      "echo picked a\ngoto end\n:b\necho picked b\ngoto end\n:c\necho picked c\n:end\n";
  const std::vector<BatchCase> cases = {
      {"a key not offered rings the bell and is passed over",
       {{"pick.bat", pick}},
       "pick",
       {"Pick one[A,B,C]?B", "picked b"},
       [](ScriptedKeys& keys) { keys.Type("xb"); }},
      {"the first key gives 1",
       {{"pick.bat", pick}},
       "pick",
       {"Pick one[A,B,C]?A", "picked a"},
       [](ScriptedKeys& keys) { keys.Type("a"); }},
      {"/T takes its key when none comes in time; /N shows no list",
       {{"wait.bat",
         "@echo off\nchoice /c:yn /t:n,3 /n Go on?\nif errorlevel 2 echo timed out to N\n"}},
       "wait",
       {"Go on?N", "timed out to N"}},
      {"/S tells capital and small letters apart",
       {{"case.bat", "@echo off\nchoice /s /c:aA\nif errorlevel 2 echo capital\n"}},
       "case",
       {"[a,A]?A", "capital"},
       [](ScriptedKeys& keys) { keys.Type("A"); }},
      {"CHOICE's wrong switches",
       {{"wrong.bat", "@choice /c:\n@choice /t:q,5 /c:yn\n@choice /x\n"}},
       "wrong",
       {"Invalid switch - /C:", "Invalid parameter", "Invalid switch - /X"}},
  };
  for (const BatchCase& c : cases) RunCase(c);
}

TEST_F(BatchTest, AHostProgramsExitStatusIsTheErrorlevel) {
  File(c() / "bin" / "tool", "#!/bin/false\n");
  fs::permissions(c() / "bin" / "tool", fs::perms::owner_exec, fs::perm_options::add);
  Run("path c:\\bin");
  host_.exit_status = 300;  // the host keeps 300 mod 256
  RunCase({"exit status 44",
           {{"status.bat",
             "@echo off\ntool\nif errorlevel 44 echo 44 or more\nif errorlevel 45 echo never\n"
             "if not errorlevel 45 echo below 45\n"}},
           "status",
           {"(program ran)", "44 or more", "below 45"}});
}

TEST_F(BatchTest, FindAndXcopySetTheErrorlevelAsOnDos) {
  File(c() / "hay.txt", "needle here\n");
  Directory(c() / "to");
  RunCase({"FIND: 0 found, 1 not found, 2 for a wrong line",
           {{"fe.bat",
             "@echo off\nfind /c \"needle\" hay.txt\nif not errorlevel 1 echo found: 0\n"
             "find /c \"straw\" hay.txt\nif errorlevel 1 if not errorlevel 2 echo none: 1\n"
             "find /q \"needle\" hay.txt\nif errorlevel 2 echo wrong: 2\n"}},
           "fe",
           {"", "---------- HAY.TXT: 1", "found: 0", "", "---------- HAY.TXT: 0", "none: 1",
            "Invalid switch - /Q", "wrong: 2"}});
  RunCase({"XCOPY: 0 copied, 1 no files, 4 not started",
           {{"xc.bat",
             "@echo off\nxcopy hay.txt to\nif not errorlevel 1 echo copied: 0\n"
             "xcopy *.none to\nif errorlevel 1 if not errorlevel 2 echo no files: 1\n"
             "xcopy q:*.* to\nif errorlevel 4 echo not started: 4\n"}},
           "xc",
           {"Reading source file(s)...", "hay.txt", "        1 File(s) copied", "copied: 0",
            "File not found - *.none", "        0 File(s) copied", "no files: 1",
            "Invalid drive specification", "not started: 4"}});
}

TEST_F(BatchTest, FoundInTheCurrentDirectoryThenAlongThePath) {
  for (const char* name : {"test", "build", "here"}) {
    File(c() / "bin" / name, "#!/bin/false\n");
    fs::permissions(c() / "bin" / name, fs::perms::owner_exec, fs::perm_options::add);
  }
  for (const char* name : {"here", "local"}) {
    File(c() / name, "#!/bin/false\n");
    fs::permissions(c() / name, fs::perms::owner_exec, fs::perm_options::add);
  }
  File(c() / "test.bat", "@echo the batch file, not the host's test\n");
  File(c() / "tools" / "Build.Bat", "@echo built %1\n");
  File(c() / "tools" / "only.bat", "@echo only on the path\n");
  Run("path c:\\tools;c:\\bin");
  const std::vector<std::pair<std::string, Lines>> cases = {
      {"test", {"the batch file, not the host's test"}},
      {"TEST.BAT", {"the batch file, not the host's test"}},
      {"only", {"only on the path"}},
      {"c:\\tools\\build now", {"built now"}},
      {"c:\\tools\\build.bat later", {"built later"}},
      // Each directory of PATH in turn: TOOLS's batch file before BIN's program.
      {"build", {"built"}},
      // Never a host program from the current directory.
      {"here", {"(program ran)"}},
      {"local", {"Bad command or file name"}},
      {"nosuch", {"Bad command or file name"}},
  };
  for (const auto& [line, rows] : cases) EXPECT_EQ(Shown(line), rows) << line;
  ASSERT_EQ(host_.programs.size(), 1u);
  EXPECT_EQ(host_.programs[0].path, c() / "bin" / "here");
  Run("path c:\\bin;c:\\tools");
  EXPECT_EQ(Shown("build"), Lines{"(program ran)"});
}

TEST_F(BatchTest, CtrlCAsksToTerminateTheBatchJob) {
  const std::vector<BatchCase> cases = {
      {"N goes on with the next line",
       {{"stop.bat", "@echo off\necho one\npause\necho two\n"}},
       "stop",
       {"one", "Press any key to continue . . .^C", "Terminate batch job (Y/N)? N", "two"},
       [](ScriptedKeys& keys) { keys.After(1).Press("\x03").Type("xn"); }},
      {"Y ends every batch file running, the calling ones too",
       {{"top.bat", "@echo off\ncall stop.bat\necho not after Y\n"},
        {"stop.bat", "@echo off\necho one\npause\necho two\n"}},
       "top",
       {"one", "Press any key to continue . . .^C", "Terminate batch job (Y/N)? Y"},
       [](ScriptedKeys& keys) { keys.After(1).Press("\x03").Type("y"); }},
  };
  for (const BatchCase& c : cases) RunCase(c);
}

TEST_F(BatchTest, AGotoLoopStopsOnCtrlC) {
  File(c() / "loop.bat", "@echo off\n:top\necho tick\ngoto top\n");
  keys().AfterLooks(30).Press("\x03").Type("y");
  const Lines rows = Shown("loop");
  ASSERT_GE(rows.size(), 5u);
  EXPECT_EQ(rows[rows.size() - 2], "^C");
  EXPECT_EQ(rows.back(), "Terminate batch job (Y/N)? Y");
  for (std::size_t i = 0; i + 2 < rows.size(); ++i) EXPECT_EQ(rows[i], "tick") << i;
  EXPECT_TRUE(keys().Empty());
}

}  // namespace
}  // namespace vk::test
