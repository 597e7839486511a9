// The built-in DOS layer's pipes and redirections with the host's own
// programs through the real binary (COMSPEC empty): grep, wc, cat and tr
// read and write real pipes and files, their exit status is the
// ERRORLEVEL, keys typed while one runs and never read come back to the
// prompt, and a signal during a redirection leaves the old file whole.

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "e2e/dos_prompt.hpp"
#include "e2e/harness.hpp"

namespace vk::e2e {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMenuA = kDosMenuA;

std::string Trimmed(std::string row) {
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

// On a cleared screen (its prompt on row 2, below the blank line), types
// `line` at the prompt and waits for the row below it to read `shown`
// (empty: for the next prompt, when the line shows nothing).
void Expect(Program& program, const std::string& line, const std::string& shown) {
  program.Type("cls\r");
  ASSERT_TRUE(program.WaitUntil([](const VirtualTerminal& screen) {
    return Trimmed(screen.RowText(2)).ends_with('>') && Trimmed(screen.RowText(3)).empty();
  })) << program.Screen().ScreenText();
  program.Type(line + "\r");
  EXPECT_TRUE(program.WaitUntil([&](const VirtualTerminal& screen) {
    return Trimmed(screen.RowText(2)).ends_with(">" + line) &&
           (shown.empty() ? Trimmed(screen.RowText(4)).ends_with(">")
                          : Trimmed(screen.RowText(3)) == shown);
  })) << line
      << "\n"
      << program.Screen().ScreenText();
}

TEST(DosPipesE2eTest, HostProgramsReadAndWriteRealPipesAndFiles) {
  Program program(LaunchOptions().Environment("COMSPEC", ""));
  const fs::path here = program.WorkingDirectory();
  std::ofstream(here / "animals.txt") << "zebra\r\nant\r\nmoose\r\n";
  OpenPrompt(program);
  Expect(program, "type animals.txt | grep -c a", "2");
  Expect(program, "dir /b *.txt | wc -l", "1");
  Expect(program, "cat animals.txt | sort /r | find /n \"a\"", "[1]zebra");
  Expect(program, "tr a-z A-Z < animals.txt > upper.txt", "");
  EXPECT_EQ(Read(here / "upper.txt"), "ZEBRA\r\nANT\r\nMOOSE\r\n");
  Expect(program, "grep o < animals.txt | wc -c", "7");
  Expect(program, "false", "");
  Expect(program, "if errorlevel 1 echo the status was kept", "the status was kept");
  program.Type("exit\r");
  ASSERT_TRUE(program.WaitForRowText(25, kMenuA)) << program.Screen().ScreenText();
  program.Type(keys::kEsc);
  EXPECT_TRUE(program.WaitForExit().has_value());
}

TEST(DosPipesE2eTest, KeysTypedWhileAProgramRunsComeBackToThePrompt) {
  Program program(LaunchOptions().Environment("COMSPEC", ""));
  OpenPrompt(program);
  program.Type("sleep 1\r");
  ASSERT_TRUE(program.WaitForText("sleep 1")) << program.Screen().ScreenText();
  program.Type("ver\r");  // while sleep runs, which never reads it
  EXPECT_TRUE(program.WaitForText("Velkarion DOS Version 7.10", std::chrono::seconds(10)))
      << program.Screen().ScreenText();
  program.Type("exit\r");
  ASSERT_TRUE(program.WaitForRowText(25, kMenuA)) << program.Screen().ScreenText();
  program.Type(keys::kEsc);
  EXPECT_TRUE(program.WaitForExit().has_value());
}

// The file a redirection replaces is replaced only when the command has
// ended: a signal while it runs leaves it whole and nothing beside it. The
// replacement is there once a file without a name is opened in the
// directory (inotify names it "#" and its inode number) or, where the file
// system has no such files, its temporary file is made.
TEST(DosPipesE2eTest, ASignalDuringARedirectionLeavesTheOldFile) {
  Program program(LaunchOptions().Environment("COMSPEC", ""));
  const fs::path here = program.WorkingDirectory();
  std::ofstream(here / "out.txt") << "old contents";
  OpenPrompt(program);
  const std::set<std::string> before = NamesIn(here);
  const int watcher = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(inotify_add_watch(watcher, here.c_str(), IN_OPEN | IN_CREATE), 0);
  program.Type("sleep 30 > out.txt\r");
  const bool started = WaitForEvent(watcher, {"#", ".out.txt."});
  close(watcher);
  ASSERT_TRUE(started) << program.Screen().ScreenText();
  program.Signal(SIGTERM);
  const auto status = program.WaitForExit(std::chrono::seconds(20));
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->signal, SIGTERM);
  EXPECT_EQ(NamesIn(here), before);
  EXPECT_EQ(Read(here / "out.txt"), "old contents");
}

}  // namespace
}  // namespace vk::e2e
