// The information screens of menu " T " through a real terminal: each opens
// from the menu with its digit, shows its frame and section tab, and a key
// brings the menu back.

#include <gtest/gtest.h>

#include <string>

#include "e2e/harness.hpp"

namespace vk::e2e {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kMenuA = "Display Information About Professional Velkarion.";
constexpr std::string_view kMenuT = "The Eight System Information Screens And One Reserved Slot.";
constexpr std::string_view kFooter =
    "║                        Press any key for main screen...                      ║";

struct InfoScreenCase {
  const char* digit;
  const char* tab;  // row 5
};

const InfoScreenCase kScreens[] = {
    {"1", "│  Hardware   │"}, {"2", "│   Memory    │"}, {"3", "│    Video    │"},
    {"4", "│     DOS     │"}, {"5", "│    Mouse    │"}, {"6", "│ TSR's, Drivers and Shells │"},
    {"7", "│    Drives   │"}, {"8", "│   Network   │"},
};

void OpenMenuT(Program& program) {
  ASSERT_TRUE(program.WaitForRowText(25, kMenuA)) << program.Screen().ScreenText();
  program.Type("t");
  ASSERT_TRUE(program.WaitForRowText(25, kMenuT)) << program.Screen().ScreenText();
}

TEST(SysinfoE2eTest, EachScreenOpensFromTheMenuAndReturnsOnAKey) {
  for (const InfoScreenCase& c : kScreens) {
    Program program;
    OpenMenuT(program);
    program.Type(c.digit);
    ASSERT_TRUE(program.WaitForRowText(5, c.tab)) << c.digit << "\n"
                                                  << program.Screen().ScreenText();
    EXPECT_TRUE(program.WaitForRowText(23, kFooter)) << c.digit;
    EXPECT_EQ(program.Screen().ScrolledLines(), 0) << c.digit;
    // The drives screen takes one key per page; this host may have several.
    // F5 ends a page and does nothing at the menu, which comes back on menu " A ".
    int pages = 0;
    do program.Type(keys::kF5);
    while (++pages < 4 && !program.WaitForRowText(25, kMenuA, 1000ms));
    EXPECT_TRUE(program.WaitForRowText(25, kMenuA)) << c.digit << "\n"
                                                    << program.Screen().ScreenText();
  }
}

TEST(SysinfoE2eTest, HostValuesAreShown) {
  Program program;
  OpenMenuT(program);
  program.Type("1");
  ASSERT_TRUE(program.WaitForRowText(5, "│  Hardware   │"));
  EXPECT_TRUE(program.WaitForText("80486"));
  program.Type("x");
  OpenMenuT(program);
  program.Type("2");
  EXPECT_TRUE(program.WaitForText("Total Conventional Memory : 640K"));
  program.Type("x");
  OpenMenuT(program);
  program.Type("7");
  EXPECT_TRUE(program.WaitForText("C:      "));
}

TEST(SysinfoE2eTest, AnArrowKeyEndsAScreenWhole) {
  Program program;
  OpenMenuT(program);
  program.Type("1");
  ASSERT_TRUE(program.WaitForRowText(5, "│  Hardware   │"));
  program.Type(keys::kDown);  // its scan code must not reach the menu
  OpenMenuT(program);
  program.Type("2");
  EXPECT_TRUE(program.WaitForRowText(5, "│   Memory    │")) << program.Screen().ScreenText();
}

}  // namespace
}  // namespace vk::e2e
