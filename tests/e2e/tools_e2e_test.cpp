// The eight utilities of menu " D " through a real terminal: each opens from
// the menu, draws its first screen and gives the menu back on its exit key.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "e2e/harness.hpp"

namespace vk::e2e {
namespace {

// Each pick of the menu starts again on its first menu.
constexpr std::string_view kMenuA = "Display Information About Professional Velkarion.";
constexpr std::string_view kMenuBar = " A  B  C  D  E  F ";

// A text of the 40-column screen may reach the terminal with each cell two
// columns wide.
bool ShowsText(const VirtualTerminal& screen, std::string_view text) {
  std::string spread;
  for (char ch : text) {
    spread += ch;
    spread += ' ';
  }
  return screen.Contains(std::string(text)) || screen.Contains(spread);
}

struct ToolCase {
  const char* name;
  const char* pick;        // menu letter and item digit
  const char* first_text;  // on the tool's first screen; empty: the graphics mode
  std::string exit_key;
};

void PrintTo(const ToolCase& c, std::ostream* out) {
  *out << c.name;
}

class ToolE2eTest : public ::testing::TestWithParam<ToolCase> {};

TEST_P(ToolE2eTest, OpensFromTheMenuAndReturnsOnItsExitKey) {
  const ToolCase& c = GetParam();
  Program program;
  ASSERT_TRUE(program.WaitForRowText(25, kMenuA)) << program.Screen().ScreenText();
  program.Type(c.pick);
  if (std::string_view(c.first_text).empty()) {
    ASSERT_TRUE(program.WaitUntil([](const VirtualTerminal& screen) {
      return !screen.Contains(kMenuA) && !screen.Contains(kMenuBar);
    })) << program.Screen().ScreenText();
  } else {
    ASSERT_TRUE(program.WaitUntil([&c](const VirtualTerminal& screen) {
      return ShowsText(screen, c.first_text);
    })) << program.Screen().ScreenText();
  }
  program.Settle();
  program.Type(c.exit_key);
  EXPECT_TRUE(program.WaitUntil([&c](const VirtualTerminal& screen) {
    return screen.RowText(25).find(kMenuA) != std::string::npos && screen.Contains(kMenuBar) &&
           (std::string_view(c.first_text).empty() || !ShowsText(screen, c.first_text));
  })) << program.Screen().ScreenText();
  EXPECT_EQ(program.Screen().ScrolledLines(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    MenuD, ToolE2eTest,
    ::testing::Values(ToolCase{"Calendar", "d1", "C-Change Month", "E"},
                      ToolCase{"Clock", "d2", " - 24   HOUR   CHIMING   DIGITAL   CLOCK - ", "x"},
                      ToolCase{"Sliders", "d3", "S  L  I  D  I  N  G       C  O  N  T  R  O  L  S",
                               std::string(keys::kEsc)},
                      ToolCase{"Buttons", "d4", "OPTION  010", std::string(keys::kEsc)},
                      ToolCase{"VgaViewer", "d5", "", std::string(keys::kEsc)},
                      ToolCase{"ColourChart", "d6", "C  O  L  O  R      S  E  L  E  C  T  I  O  N",
                               std::string(keys::kEsc)},
                      ToolCase{"BarMeters", "d7", "Sliding  Controls", std::string(keys::kEsc)}),
    [](const ::testing::TestParamInfo<ToolCase>& param) { return std::string(param.param.name); });

TEST(ToolE2eTest, KeyCodesShowTheTableThenNameEachKeyUntilEsc) {
  Program program;
  ASSERT_TRUE(program.WaitForRowText(25, kMenuA));
  program.Type("d8");
  ASSERT_TRUE(program.WaitForText("The extended ASCII keyboard charator codes:"))
      << program.Screen().ScreenText();
  EXPECT_TRUE(program.WaitForText("Hit any key for keyboard input"));
  program.Type(keys::kDown);  // both halves of an arrow turn the page, no more
  ASSERT_TRUE(program.WaitForText("KEYBOARD   IDENTIFICATION   CODES"));
  program.Settle();
  EXPECT_FALSE(program.Screen().Contains("THIS IS THE NON ASCII KEY:"));
  program.Type("A");
  EXPECT_TRUE(program.WaitForText("THIS IS THE ASCII VALUE:  65"));
  program.Type(keys::kUp);
  EXPECT_TRUE(program.WaitForText("THIS IS THE NON ASCII KEY:  UP"));
  program.Type(keys::kEsc);
  EXPECT_TRUE(program.WaitUntil([](const VirtualTerminal& screen) {
    return screen.RowText(25).find(kMenuA) != std::string::npos &&
           !screen.Contains("KEYBOARD   IDENTIFICATION");
  })) << program.Screen().ScreenText();
}

}  // namespace
}  // namespace vk::e2e
