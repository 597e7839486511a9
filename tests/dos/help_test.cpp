// /? on every command: the command's page instead of the command.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/command_table.hpp"
#include "dos_fixture.hpp"
#include "support/screen_dump.hpp"

namespace vk::test {
namespace {

using Lines = std::vector<std::string>;

class HelpTest : public DosFixture {};

// Whatever the command would do (delete, format, wait for keys, start a
// program), "/?" only shows its page, which begins with its purpose.
TEST_F(HelpTest, EveryCommandShowsItsPageAndDoesNothingElse) {
  File(c() / "keep.txt", "kept");
  for (const dos::CommandEntry& entry : dos::Commands()) {
    const std::string line = std::string(entry.name) + " /?";
    SCOPED_TRACE(line);
    const std::string_view page = entry.help.Text();
    const Lines rows = Shown(line);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), page.substr(0, page.find('\n')));
  }
  // Typed with other words and switches, and in any case.
  EXPECT_EQ(Shown("del keep.txt /?").front(), "Deletes one or more files.");
  EXPECT_EQ(Shown("Set /?").front(), "Shows, sets or removes variables of the environment.");
  EXPECT_EQ(Shown("chdir/?").front(), "Shows or changes the current directory.");
  EXPECT_EQ(Read(c() / "keep.txt"), "kept");
  EXPECT_TRUE(host_.programs.empty());
  EXPECT_TRUE(SeenAtKeys().empty());
}

TEST_F(HelpTest, PagesAsShown) {
  for (const char* command : {"copy", "doskey", "format", "if"}) {
    SCOPED_TRACE(command);
    GetConsole().ClearScreen();
    Run(std::string(command) + " /?");
    ExpectGolden(std::string("dos/help_") + command, ScreenDump(screen()));
  }
}

}  // namespace
}  // namespace vk::test
