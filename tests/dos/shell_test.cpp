// The interactive prompt, the environment that lasts the run, the switches,
// DOSKEY, nested interpreters, host programs and the commands this host
// answers in one line.

#include <gtest/gtest.h>

#include <algorithm>

#include "console/keys.hpp"
#include "dos/shell.hpp"
#include "dos_fixture.hpp"

namespace vk::test {
namespace {

using Lines = std::vector<std::string>;

class ShellTest : public DosFixture {
 protected:
  std::string PromptNow() {
    dos::Shell shell(Layer().GetSession(), host_, GetConsole());
    return shell.PromptText();
  }
  // An executable file in C:\bin, put on the layer's PATH.
  void Program(const std::string& name) {
    File(c() / "bin" / name, "#!/bin/false\n");
    fs::permissions(c() / "bin" / name, fs::perms::owner_exec, fs::perm_options::add);
  }
};

TEST_F(ShellTest, ThePromptRunsLinesUntilExit) {
  keys().Line("ver").Line("").Line("exit");
  Run("");
  EXPECT_EQ(Written(), (Lines{"", "C:\\>ver", "", "Velkarion DOS Version 7.10",
                              "Running on Testix 1.0", "", "C:\\>", "C:\\>exit"}));
  EXPECT_EQ(GetConsole().CursorRow(), 9);
  EXPECT_TRUE(keys().Empty());
}

// Ctrl-C or Ctrl-Break while a line is typed abandons it: "^C" after what
// was typed, nothing run, a new prompt; keys after it are the next line's.
TEST_F(ShellTest, CtrlCAbandonsTheLineBeingTyped) {
  keys().Type("del *.*").Press("\x03").Type("echo x").Extended(scan::kLeft).Press("\x03");
  keys().Type("dir").Press(std::string(2, '\0')).Line("exit");
  Run("");
  EXPECT_EQ(Written(),
            (Lines{"", "C:\\>del *.*^C", "", "C:\\>echo x^C", "", "C:\\>dir^C", "", "C:\\>exit"}));
  EXPECT_TRUE(keys().Empty());
  // Once DOSKEY is installed an abandoned line is not kept in its history.
  Run("doskey");
  keys().Line("echo kept").Type("echo dropped").Press("\x03").Extended(scan::kUp).Enter();
  keys().Line("exit");
  GetConsole().ClearScreen();
  Run("");
  EXPECT_EQ(Written(), (Lines{"", "C:\\>echo kept", "kept", "", "C:\\>echo dropped^C", "",
                              "C:\\>echo kept", "kept", "", "C:\\>exit"}));
}

// The layer's PATH starts as the host's, in DOS form: directories on the
// drives are kept in their order, relative ones and ones off the drives left out.
TEST_F(ShellTest, PathStartsAsTheHostsInDosForm) {
  Directory(c() / "bin");
  Directory(d() / "tools");
  host_.environment["PATH"] = "bin:" + (d() / "tools").string() +
                              ":/nowhere/else::" + (c() / "bin").string() + ":" + c().string();
  EXPECT_EQ(Shown("path"), (Lines{"PATH=D:\\tools;C:\\bin;C:\\"}));
}

TEST_F(ShellTest, SetThenShellToDosShowsTheVariable) {
  keys().Line("Sound=c:\\SBPRO");
  ASSERT_TRUE(RunItem(88, Layer()));  // "Set " + the answer
  keys().Line("set").Line("EXIT");
  ASSERT_TRUE(RunItem(22, Layer()));  // Shell To Dos
  EXPECT_EQ(Written(),
            (Lines{"Enter EXIT To Return To Velkarion...", "", "C:\\>set",
                   "COMSPEC=C:\\COMMAND.COM", "PROMPT=$P$G", "SOUND=c:\\SBPRO", "", "C:\\>EXIT"}));
}

TEST_F(ShellTest, APromptChangedByOneActionHoldsAtTheNextShell) {
  Directory(c() / "work");
  Run("prompt $t$g");
  Run("cd work");
  keys().Line("exit");
  ASSERT_TRUE(RunItem(22, Layer()));
  EXPECT_EQ(Rows(3)[2], "10:00:00.00>exit");
  keys().After(1).Type("k");
  ASSERT_TRUE(RunItem(28, Layer()));  // "prompt $p$g", then a key
  keys().Line("exit");
  ASSERT_TRUE(RunItem(22, Layer()));
  EXPECT_EQ(Rows(3)[2], "C:\\work>exit");
}

// The layer keeps one shell for the run, on the console of its first line; a
// line brought on another console is a fault of the program, and runs nothing.
TEST_F(ShellTest, EveryLineRunsOnTheConsoleOfTheFirst) {
  Run("cd \\");
  RecordingDisplay other_display;
  Console other(keys_, other_display, clock_);
  EXPECT_THROW(Layer().Run("md made", other), std::logic_error);
  EXPECT_FALSE(fs::exists(c() / "made"));
  EXPECT_EQ(Shown("ver"), (Lines{"", "Velkarion DOS Version 7.10", "Running on Testix 1.0"}));
}

// A host program that fails in a way the shell does not answer (a host giving
// way) ends the line and the batch file running it; the next batch file
// runs whole, not in the place of the one left half done.
TEST_F(ShellTest, ALineEndedByAFailureLeavesNoBatchFileRunning) {
  class GivingWayHost : public FakeDosHost {
   public:
    int RunProgram(const fs::path&, const std::vector<std::string>&, Console&,
                   const ProgramStreams&) override {
      throw std::runtime_error("the host gave way");
    }
  };
  GivingWayHost host;
  host.drives = host_.drives;
  host.environment["PATH"] = (c() / "bin").string();
  Program("tool");
  File(c() / "first.bat", "@echo off\ntool\necho not reached\n");
  File(c() / "second.bat", "@echo off\necho second ran\n");
  DosCommandLayer layer(host);
  EXPECT_THROW(layer.Run("first", GetConsole()), std::runtime_error);
  GetConsole().ClearScreen();
  layer.Run("second", GetConsole());
  EXPECT_EQ(Written(), (Lines{"second ran"}));
}

TEST_F(ShellTest, PromptCodes) {
  Directory(c() / "DOS");
  Run("cd dos");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"$P$G", "C:\\DOS>"},
      {"$p$g", "C:\\DOS>"},
      {"$N$G", "C>"},
      {"$T$G", "10:00:00.00>"},
      {"$D$G", "Thu 03-07-1996>"},
      {"$Q$$$L$B$G", "=$<|>"},
      {"[$V]", "[Velkarion DOS Version 7.10]"},
      {"ab$Hc", "ac"},
      {"a$_b", "a\rb"},
      {"$E[1m", "\x1b[1m"},
      {"x$Wy", "xy"},
      {"odd$", "odd$"},
  };
  for (const auto& [format, shown] : cases) {
    Run("PROMPT " + format);
    EXPECT_EQ(PromptNow(), shown) << format;
  }
  Run("PROMPT");  // no text: DOS's default
  EXPECT_EQ(PromptNow(), "C>");
}

TEST_F(ShellTest, EnvironmentSetChangedAndCleared) {
  const std::vector<std::pair<std::string, Lines>> steps = {
      {"SET sound=c:\\SBPRO", {}},
      {"set blaster=A220 I5", {}},
      {"set", {"COMSPEC=C:\\COMMAND.COM", "PROMPT=$P$G", "SOUND=c:\\SBPRO", "BLASTER=A220 I5"}},
      {"set SOUND=", {}},
      {"set", {"COMSPEC=C:\\COMMAND.COM", "PROMPT=$P$G", "BLASTER=A220 I5"}},
      {"set nothing", {"Syntax error"}},
      {"Set ", {"COMSPEC=C:\\COMMAND.COM", "PROMPT=$P$G", "BLASTER=A220 I5"}},
      {"path", {"No Path"}},
      {"Path c:\\dos;c:\\windows", {}},
      {"path", {"PATH=C:\\DOS;C:\\WINDOWS"}},
      {"path ;", {}},
      {"path", {"No Path"}},
      {"set big=" + std::string(100, 'x'), {}},
  };
  for (const auto& [line, rows] : steps) EXPECT_EQ(Shown(line), rows) << line;
  // The environment is bounded, as DOS's is.
  for (int i = 0; i < 400; ++i) Run("set v" + std::to_string(i) + "=" + std::string(100, 'v'));
  EXPECT_EQ(Shown("set last=" + std::string(100, 'v')), Lines{"Out of environment space"});
  EXPECT_EQ(Shown("set v0="), Lines{});  // removing always works
  EXPECT_EQ(Shown("set last=" + std::string(100, 'v')), Lines{});
}

TEST_F(ShellTest, VariablesExpandOnEveryLine) {
  const std::vector<std::pair<std::string, Lines>> steps = {
      {"set Where=C:\\Games", {}},
      {"echo [%where%]", {"[C:\\Games]"}},
      {"set both=%WHERE%;%Where%", {}},
      {"echo %both%", {"C:\\Games;C:\\Games"}},
      {"path %where%;c:\\dos", {}},
      {"echo %PATH%", {"C:\\GAMES;C:\\DOS"}},
      {"echo 50%% off, %nothing%, 100%", {"50% off, %nothing%, 100%"}},
      {"set where=", {}},
      {"echo [%where%]", {"[%where%]"}},
  };
  for (const auto& [line, rows] : steps) EXPECT_EQ(Shown(line), rows) << line;
  Run("set mark=$");
  Run("prompt [%mark%p]");
  EXPECT_EQ(PromptNow(), "[C:\\]");
}

TEST_F(ShellTest, SwitchesOfTheInterpreter) {
  const std::vector<std::pair<std::string, Lines>> steps = {
      {"Verify", {"VERIFY is off"}},
      {"Verify ON", {}},
      {"verify", {"VERIFY is on"}},
      {"Verify OFF", {}},
      {"Verify", {"VERIFY is off"}},
      {"Verify maybe", {"Must specify ON or OFF"}},
      {"Break", {"BREAK is off"}},
      {"Break On", {}},
      {"Break", {"BREAK is on"}},
      {"Break Off", {}},
      {"Break", {"BREAK is off"}},
      {"echo", {"ECHO is on"}},
      {"echo hello there", {"hello there"}},
      {"rem anything", {}},
      {"chcp", {"Active code page: 437"}},
      {"chcp 850", {"Invalid code page"}},
  };
  for (const auto& [line, rows] : steps) EXPECT_EQ(Shown(line), rows) << line;
  EXPECT_EQ(Shown("echo."), Lines{});
  EXPECT_EQ(GetConsole().CursorRow(), 2);  // one empty line
}

TEST_F(ShellTest, TimeAndDateShowTheHostsAndRefuseToSetIt) {
  keys().Enter();
  EXPECT_EQ(Shown("time"), (Lines{"Current time is 10:00:00.00a", "Enter new time:"}));
  keys().Line("25:00").Line("12:30p");
  EXPECT_EQ(Shown("time"), (Lines{"Current time is 10:00:00.00a", "Enter new time: 25:00",
                                  "Invalid time", "Enter new time: 12:30p",
                                  "The host's clock is not set from here; it stays as it is"}));
  keys().Line("13-45-96").Line("");
  EXPECT_EQ(Shown("date"),
            (Lines{"Current date is Thu 03-07-1996", "Enter new date (mm-dd-yy): 13-45-96",
                   "Invalid date", "Enter new date (mm-dd-yy):"}));
  EXPECT_EQ(Shown("date 02-29-1996"),
            (Lines{"The host's clock is not set from here; it stays as it is"}));
  keys().Enter();
  EXPECT_EQ(Shown("date 02-30-1996"), (Lines{"Invalid date", "Enter new date (mm-dd-yy):"}));
}

TEST_F(ShellTest, VersionAndVolume) {
  EXPECT_EQ(Shown("ver"), (Lines{"", "Velkarion DOS Version 7.10", "Running on Testix 1.0"}));
  EXPECT_EQ(Shown("Vol"),
            (Lines{" Volume in drive C is VELKARION", " Volume Serial Number is 1A2B-3C4D"}));
  EXPECT_EQ(Shown("vol d:"), (Lines{" Volume in drive D has no label"}));
  EXPECT_EQ(Shown("vol q:"), (Lines{"Invalid drive specification"}));
}

TEST_F(ShellTest, DoskeyRecallsEarlierLinesOnceInstalled) {
  // Before DOSKEY, Up does nothing.
  keys().Line("echo one").Extended(scan::kUp).Enter().Line("exit");
  Run("");
  EXPECT_EQ(Rows(6), (Lines{"", "C:\\>echo one", "one", "", "C:\\>", "C:\\>exit"}));
  EXPECT_EQ(Shown("Doskey"), Lines{"DOSKey installed."});
  EXPECT_EQ(Shown("doskey"), Lines{});  // already there
  GetConsole().ClearScreen();
  keys().Line("echo one").Line("echo two").Extended(scan::kUp).Extended(scan::kUp).Enter();
  keys().Extended(scan::kUp).Extended(scan::kDown).Type("exit").Enter();
  Run("");
  EXPECT_EQ(Written(), (Lines{"", "C:\\>echo one", "one", "", "C:\\>echo two", "two", "",
                              "C:\\>echo one", "one", "", "C:\\>exit"}));
  EXPECT_EQ(Shown("doskey /history"), (Lines{"echo one", "echo two", "echo one", "exit"}));
}

TEST_F(ShellTest, CommandNestsAPromptAndRunsALine) {
  Directory(c() / "sub");
  keys().Line("command").Line("set inner=1").Line("prompt [inner]").Line("cd sub").Line("exit");
  keys().Line("set").Line("exit");
  Run("");
  // Its own copy of the environment, gone on EXIT; the directory it left stays.
  EXPECT_EQ(Written(), (Lines{"", "C:\\>command", "", "Velkarion DOS Version 7.10",
                              "   Another command interpreter: EXIT goes back to the one before.",
                              "", "C:\\>set inner=1", "", "C:\\>prompt [inner]", "",
                              "[inner]cd sub", "", "[inner]exit", "", "C:\\sub>set",
                              "COMSPEC=C:\\COMMAND.COM", "PROMPT=$P$G", "", "C:\\sub>exit"}));
  EXPECT_TRUE(keys().Empty());
  Run("cd \\");
  const std::vector<std::pair<std::string, Lines>> steps = {
      {"command /c echo inside", {"inside"}},
      {"command /c set gone=yes", {}},
      {"echo [%gone%]", {"[%gone%]"}},
      {"command /c dir > list.txt", {}},
      {"type list.txt | find \"Directory of\"", {" Directory of C:\\"}},
  };
  for (const auto& [line, rows] : steps) EXPECT_EQ(Shown(line), rows) << line;
  // EXIT in a COMMAND /C line ends that line, not the prompt it was typed at.
  keys().Line("command /c exit").Line("echo still here").Line("exit");
  EXPECT_EQ(Shown(""), (Lines{"", "C:\\>command /c exit", "", "C:\\>echo still here", "still here",
                              "", "C:\\>exit"}));
  keys().Line("exit");
  EXPECT_EQ(Shown("Command /E:").front(), "Invalid environment size specified");
  keys().Line("exit");
  EXPECT_EQ(Shown("Command /E:2048").front(), "");
  EXPECT_EQ(Shown("exit"), Lines{});  // a line on its own has no prompt to leave
  // A batch file run by COMMAND /C from a batch file comes back to it.
  File(c() / "outer.bat", "@echo off\ncommand /c inner\necho back in outer\n");
  File(c() / "inner.bat", "@echo in inner\n");
  EXPECT_EQ(Shown("outer"), (Lines{"in inner", "back in outer"}));
}

// A COMMAND whose input is a file or a pipe runs the lines it reads there,
// each after the prompt as if typed, until EXIT (the lines after it stay
// unread) or the input's end; either way its environment goes with it.
TEST_F(ShellTest, CommandGivenInputRunsItsLinesUntilExit) {
  File(c() / "sub" / "note.txt", "hello");
  Directory(c() / "sub");
  File(c() / "cmds.txt",
       "set inner=1\r\necho [%inner%]\r\ndir sub\r\necho redirected>out.txt\r\n"
       "exit\r\necho never\r\n");
  SetTime(c(), 1996, 3, 7, 10, 0);
  EXPECT_EQ(Shown("command < cmds.txt"),
            (Lines{"",
                   "Velkarion DOS Version 7.10",
                   "   Another command interpreter: EXIT goes back to the one before.",
                   "",
                   "C:\\>set inner=1",
                   "",
                   "C:\\>echo [%inner%]",
                   "[1]",
                   "",
                   "C:\\>dir sub",
                   " Volume in drive C is VELKARION",
                   " Volume Serial Number is 1A2B-3C4D",
                   " Directory of C:\\sub",
                   "",
                   ".              <DIR>        03-07-96 10:00a .",
                   "..             <DIR>        03-07-96 10:00a ..",
                   "NOTE     TXT             5  03-07-96 10:00a note.txt",
                   "         1 file(s)              5 bytes",
                   "         2 dir(s)  1,234,567,890 bytes free",
                   "",
                   "C:\\>echo redirected>out.txt",
                   "",
                   "C:\\>exit"}));
  EXPECT_EQ(Read(c() / "out.txt"), "redirected\r\n");
  EXPECT_EQ(Shown("set"), (Lines{"COMSPEC=C:\\COMMAND.COM", "PROMPT=$P$G"}));
}

TEST_F(ShellTest, CommandWhoseInputEndsWithoutExitGoesBackToThePromptBefore) {
  File(c() / "more.txt", "prompt [in]\nset x=2\n\nver\n");
  keys().Line("type more.txt | command").Line("set").Line("exit");
  Run("");
  EXPECT_EQ(Written(), (Lines{"",
                              "C:\\>type more.txt | command",
                              "",
                              "Velkarion DOS Version 7.10",
                              "   Another command interpreter: EXIT goes back to the one before.",
                              "",
                              "C:\\>prompt [in]",
                              "",
                              "[in]set x=2",
                              "",
                              "[in]",
                              "[in]ver",
                              "",
                              "Velkarion DOS Version 7.10",
                              "Running on Testix 1.0",
                              "",
                              "C:\\>set",
                              "COMSPEC=C:\\COMMAND.COM",
                              "PROMPT=$P$G",
                              "",
                              "C:\\>exit"}));
  EXPECT_TRUE(keys().Empty());
  // Lines an internal command wrote into the pipe, and what COMMAND writes
  // when its output is redirected too.
  EXPECT_EQ(Shown("echo echo piped| command > seen.txt"), Lines{});
  EXPECT_EQ(Read(c() / "seen.txt"),
            "\r\nVelkarion DOS Version 7.10\r\n"
            "   Another command interpreter: EXIT goes back to the one before.\r\n"
            "\r\nC:\\>echo piped\r\npiped\r\n");
  // A file's line in UTF-8 is read as TYPE reads it: "é" is one character
  // (code page 437's 130, shown here in UTF-8), not two.
  File(c() / "utf.txt", "echo caf\xc3\xa9\n");
  const Lines rows = Shown("command < utf.txt");
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(Lines(rows.end() - 2, rows.end()), (Lines{"C:\\>echo caf\xc3\xa9", "caf\xc3\xa9"}));
}

TEST_F(ShellTest, HostProgramsRunFromThePathWithDosArgumentsAndNoShell) {
  Program("hello");
  File(c() / "bin" / "plain", "not a program");
  Run("path c:\\bin");
  EXPECT_EQ(Shown("HELLO a \"b c\" d;e"), Lines{"(program ran)"});
  ASSERT_EQ(host_.programs.size(), 1u);
  EXPECT_EQ(host_.programs[0].path, c() / "bin" / "hello");
  EXPECT_EQ(host_.programs[0].arguments, (std::vector<std::string>{"a", "b c", "d;e"}));
  EXPECT_EQ(host_.programs[0].directory, c());
  EXPECT_EQ(Shown("c:\\bin\\hello"), Lines{"(program ran)"});
  EXPECT_EQ(Shown("plain"), Lines{"Bad command or file name"});
  EXPECT_EQ(Shown("nosuch"), Lines{"Bad command or file name"});
  // What follows the program's name is only its arguments: no shell reads it.
  EXPECT_EQ(Shown("hello; rm -rf x"), Lines{"(program ran)"});
  ASSERT_EQ(host_.programs.size(), 3u);
  EXPECT_EQ(host_.programs[2].arguments, (std::vector<std::string>{";", "rm", "-rf", "x"}));
}

TEST_F(ShellTest, DosCommandNamesNeverRunAHostProgram) {
  for (const char* name : {"format", "fdisk", "tree", "find", "sort", "mem", "more", "label"})
    Program(name);
  Run("path c:\\bin");
  const std::vector<std::pair<std::string, Lines>> cases = {
      {"Format A:", {"FORMAT is not provided on this host"}},
      {"Format /S A:", {"FORMAT is not provided on this host"}},
      {"FDISK", {"FDISK is not provided on this host"}},
      {"Unformat /PARTN /L", {"UNFORMAT is not provided on this host"}},
      {"SYS A:", {"SYS is not provided on this host"}},
      {"Recover C:", {"RECOVER is not provided on this host"}},
      {"DISKCOPY A: B:", {"DISKCOPY is not provided on this host"}},
      {"DISKCOMP A: B:", {"DISKCOMP is not provided on this host"}},
      {"Label A:DOS", {"LABEL is not provided on this host"}},
      {"BACKUP C:*.Doc A:", {"BACKUP is not provided on this host"}},
      {"RESTORE A: C:", {"RESTORE is not provided on this host"}},
      {"Undelete C:\\ /Dos", {"UNDELETE is not provided on this host"}},
      {"ASSIGN A=B", {"ASSIGN is not provided on this host"}},
      {"Join", {"JOIN is not provided on this host"}},
      {"Fastopen C:", {"FASTOPEN is not provided on this host"}},
      {"share", {"SHARE is not provided on this host"}},
      {"GRAFTABL", {"GRAFTABL is not provided on this host"}},
      {"Exe2bin Box.exe Box.com", {"EXE2BIN is not provided on this host"}},
      {"debug", {"DEBUG is not provided on this host"}},
      {"Dosshell", {"DOSSHELL is not provided on this host"}},
      {"zip2exe test.zip", {"ZIP2EXE is not provided on this host"}},
      {"msd.exe", {"MSD.EXE is not provided on this host"}},
      {"msav.exe", {"MSAV.EXE is not provided on this host"}},
      {"mid", {"MID is not provided on this host"}},
      {"C:\\DOS\\FORMAT.COM A:", {"C:\\DOS\\FORMAT.COM is not provided on this host"}},
      {"sort", {}},  // DOS's own SORT, with nothing to read
      {"tree | more",
       {"Directory PATH listing for Volume VELKARION", "Volume Serial Number is 1A2B-3C4D", "C:.",
        "└───bin"}},
      {"Device ansi.sys", {"Bad command or file name"}},
      {"Files 40", {"Bad command or file name"}},
      {"Buffers", {"Bad command or file name"}},
  };
  for (const auto& [line, rows] : cases) EXPECT_EQ(Shown(line), rows) << line;
  EXPECT_TRUE(host_.programs.empty());
}

TEST_F(ShellTest, HelpPagesForDirAndUndelete) {
  // DIR's page fits the screen with the menu's pause below it: no key is
  // asked for, and every switch DIR takes is described.
  GetConsole().ClearScreen();
  Run("Dir /?");
  EXPECT_TRUE(SeenAtKeys().empty());
  const Lines rows = Written();
  EXPECT_LE(rows.size(), static_cast<std::size_t>(kScrollRows - 1));
  EXPECT_EQ(rows[0], "Lists the files and subdirectories of a directory.");
  for (const char* item : {"  /P ", "  /W ", "  /B ", "  /L ", "  /S ", "  /A ", "  /O "}) {
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                            [&](const std::string& row) { return row.starts_with(item); }),
              1)
        << item;
  }
  GetConsole().ClearScreen();
  Run("Undelete /?");
  EXPECT_EQ(Written().back(), "itself, which the command layer never does.");
}

}  // namespace
}  // namespace vk::test

namespace vk::test {
namespace {

// With the built-in layer, an item whose last line showed something the
// menu would paint over at once holds it for a key; a line that shows
// nothing, and the interactive prompt, do not.
TEST_F(ShellTest, OutputTheMenuWouldPaintOverIsHeldForAKey) {
  File(c() / "notes.txt", "the one with a needle\nand one without\n");
  struct HoldCase {
    int code;
    std::string answers;
    Lines shown;  // the screen's rows, the hold last when there is one
  };
  const std::vector<HoldCase> cases = {
      {71, "A:\r", {"FORMAT is not provided on this host", "Press any key to continue . . ."}},
      {93,
       "A=B\r",
       {"Drive Letter To Reassign (A=B):A=B", "ASSIGN is not provided on this host",
        "Press any key to continue . . ."}},
      {94,
       "\"needle\"\rnotes.txt\r",
       {"Enter String To Search With Quotation Marks:\"needle\"",
        "Enter File Name To Search:notes.txt", "", "---------- NOTES.TXT", "the one with a needle",
        "Press any key to continue . . ."}},
      {41, "made\r", {"Enter Directory Name:made"}},
      {41,
       "made\r",
       {"Enter Directory Name:made", "Unable to create directory",
        "Press any key to continue . . ."}},
  };
  for (const HoldCase& c : cases) {
    SCOPED_TRACE(c.code);
    GetConsole().ClearScreen();
    keys().Type(c.answers);
    const bool held = c.shown.back().starts_with("Press any key");
    if (held) keys().After(1).Type("k");
    ASSERT_TRUE(RunItem(c.code, Layer()));
    Lines rows = Written();
    // The prompts stand at rows 16 to 19: what is above them is blank.
    rows.erase(rows.begin(), std::find_if(rows.begin(), rows.end(),
                                          [](const std::string& row) { return !row.empty(); }));
    EXPECT_EQ(rows, c.shown);
    EXPECT_TRUE(keys().Empty());
  }
  // The interactive prompt ends on EXIT: nothing more to hold.
  keys().Line("ver").Line("exit");
  ASSERT_TRUE(RunItem(22, Layer()));
  EXPECT_TRUE(keys().Empty());
  EXPECT_NE(Written().back(), "Press any key to continue . . .");
}

}  // namespace
}  // namespace vk::test
