// DOSKEY: macros with their codes, /MACROS, /HISTORY and /REINSTALL; the DOS
// template keys at the prompt (F1, F3, F5), with or without DOSKEY; and
// DOSKEY's own keys (F7, F8, F9, Esc, Ctrl-T).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.hpp"
#include "dos/doskey.hpp"
#include "dos_fixture.hpp"
#include "support/screen_dump.hpp"

namespace vk::test {
namespace {

using Lines = std::vector<std::string>;

TEST(MacrosTest, ANameTypedFirstStandsForItsTextWithItsCodesFilledIn) {
  dos::Macros macros;
  ASSERT_TRUE(macros.Define("dw", "dir /w $*"));
  ASSERT_TRUE(macros.Define("CP", "copy $1 $2 $Tdir $2"));
  ASSERT_TRUE(macros.Define("lg", "dir $gout.txt $b sort $l in.txt"));
  ASSERT_TRUE(macros.Define("price", "echo $$5 and $x"));
  const std::vector<std::pair<std::string, Lines>> cases = {
      {"dw", {"dir /w "}},
      {"DW *.txt  /p", {"dir /w *.txt  /p"}},
      {"cp a.txt b:", {"copy a.txt b: ", "dir b:"}},
      {"cp a.txt", {"copy a.txt  ", "dir "}},
      {"lg", {"dir >out.txt | sort < in.txt"}},
      {"price", {"echo $5 and $x"}},
      // A blank first, or a longer word: the command itself.
      {" dw", {" dw"}},
      {"dwx", {"dwx"}},
      {"echo one\x14"
       "echo two",
       {"echo one", "echo two"}},
      {"", {""}},
  };
  for (const auto& [line, commands] : cases) EXPECT_EQ(macros.Expand(line), commands) << line;
  ASSERT_TRUE(macros.Define("DW", ""));
  EXPECT_EQ(macros.Find("dw"), nullptr);
  EXPECT_FALSE(macros.Define("big", std::string(dos::Macros::kCapacity, 'x')));
  EXPECT_EQ(macros.Find("big"), nullptr);
}

class DoskeyTest : public DosFixture {
 protected:
  // Runs the prompt on a cleared screen until the keys end with EXIT.
  Lines Prompt() {
    keys().Line("exit");
    GetConsole().ClearScreen();
    Run("");
    return Written();
  }
};

TEST_F(DoskeyTest, MacrosAreMadeListedRunAndRemoved) {
  File(c() / "a.txt", "a");
  const std::vector<std::pair<std::string, Lines>> steps = {
      {"doskey", {"DOSKey installed."}},
      {"doskey dw=dir /w /b $*", {}},
      {"doskey sayboth=echo $1$techo $2", {}},
      {"doskey /macros", {"DW=dir /w /b $*", "SAYBOTH=echo $1$techo $2"}},
      {"doskey =nothing", {"Invalid macro definition"}},
      {"doskey /x", {"Invalid switch - /X"}},
  };
  for (const auto& [line, rows] : steps) EXPECT_EQ(Shown(line), rows) << line;
  // Macros are for lines typed at the prompt.
  keys().Line("dw a.*").Line("sayboth one two").Line(" dw");
  EXPECT_EQ(Prompt(), (Lines{"", "C:\\>dw a.*", "a.txt", "", "C:\\>sayboth one two", "one", "two",
                             "", "C:\\> dw", "Bad command or file name", "", "C:\\>exit"}));
  EXPECT_EQ(Shown("dw"), Lines{"Bad command or file name"});
  EXPECT_EQ(Shown("doskey /history"), (Lines{"dw a.*", "sayboth one two", " dw", "exit"}));
  EXPECT_EQ(Shown("doskey dw="), Lines{});
  EXPECT_EQ(Shown("doskey /m"), Lines{"SAYBOTH=echo $1$techo $2"});
  EXPECT_EQ(Shown("doskey /reinstall"), Lines{"DOSKey installed."});
  EXPECT_EQ(Shown("doskey /m /history"), Lines{});
}

TEST_F(DoskeyTest, TheTemplateKeysWorkWithoutDoskey) {
  const int f1 = scan::kF1, f3 = scan::kF3, f5 = scan::kF5;
  keys().Line("echo hello");
  keys().Extended(f3).Enter();                                              // the whole last line
  keys().Extended(f1).Extended(f1).Extended(f1).Extended(f1).Line(" bye");  // "echo" and more
  keys().Type("xx").Extended(scan::kHome).Extended(f3).Enter();  // from the cursor: over "xx"
  keys().Type("ver").Extended(f5).Extended(f3).Enter();  // F5: "ver" the template, line cleared
  EXPECT_EQ(Prompt(),
            (Lines{"", "C:\\>echo hello", "hello", "", "C:\\>echo hello", "hello", "",
                   "C:\\>echo bye", "bye", "", "C:\\>echo byexx", "byexx", "", "C:\\>ver", "",
                   "Velkarion DOS Version 7.10", "Running on Testix 1.0", "", "C:\\>exit"}));
  // Without DOSKEY its own keys do nothing.
  keys().Line("echo one").Extended(scan::kF7).Extended(scan::kUp).Line("echo two");
  EXPECT_EQ(Prompt(),
            (Lines{"", "C:\\>echo one", "one", "", "C:\\>echo two", "two", "", "C:\\>exit"}));
}

TEST_F(DoskeyTest, DoskeysKeysListSearchAndPickTheLinesKept) {
  Run("doskey");
  keys().Line("echo alpha").Line("ver").Line("echo beta");
  keys().Extended(scan::kF7);                                        // the list, the prompt again
  keys().Type("e").Extended(scan::kF8).Enter();                      // the newest beginning with e
  keys().Type("e").Extended(scan::kF8).Extended(scan::kF8).Enter();  // and the one before
  keys().Type("junk").Esc().Extended(scan::kF9).Type("2").Enter().Enter();  // line 2
  keys().Type("echo a").Press(std::string(1, kCtrlT)).Line("echo b");
  keys().Line("exit");
  GetConsole().ClearScreen();
  Run("");
  ExpectGolden("dos/doskey_keys", ScreenDump(screen()));
}

TEST_F(DoskeyTest, TheListOfLinesAsF7ShowsIt) {
  Run("doskey");
  keys().Line("echo one").Line("cd \\").Type("type").Extended(scan::kF7).Esc().Line("exit");
  GetConsole().ClearScreen();
  Run("");
  EXPECT_EQ(Written(), (Lines{"", "C:\\>echo one", "one", "", "C:\\>cd \\", "", "C:\\>type",
                              "1: echo one", "2: cd \\", "C:\\>exit"}));
}

}  // namespace
}  // namespace vk::test
