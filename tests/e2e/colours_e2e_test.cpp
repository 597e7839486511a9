// The colours the real binary draws with, for each terminal, environment and
// option, read off a cell of the menu's background (yellow 14 on blue 1).

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "console/vga_palette.hpp"
#include "e2e/harness.hpp"

namespace vk::e2e {
namespace {

constexpr std::string_view kMenuA = "Display Information About Professional Velkarion.";

enum class Drawn { k16, k256, k24, kMono };

struct ColourCase {
  const char* what;
  std::vector<std::string> arguments;
  std::vector<std::pair<std::string, std::string>> environment;
  Drawn drawn;
};

bool IsRgb(const TermColour& colour, int pc) {
  const Rgb rgb = TextPalette()[static_cast<std::size_t>(pc)];
  return colour.index < 0 && colour.r == rgb.r && colour.g == rgb.g && colour.b == rgb.b;
}

class ColoursE2eTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColoursE2eTest, MenuBackgroundIsDrawnAtTheChosenDepth) {
  const ColourCase& c = GetParam();
  LaunchOptions options;
  options.Arguments(c.arguments);
  for (const auto& [name, value] : c.environment) options.Environment(name, value);
  Program program(options);
  ASSERT_TRUE(program.WaitForRowText(25, kMenuA)) << program.Screen().ScreenText();
  const CellView cell = program.Screen().Cell(15, 40);
  ASSERT_EQ(cell.text, "░");
  switch (c.drawn) {
    case Drawn::k16:
      EXPECT_TRUE(cell.foreground.index >= 0 && cell.foreground.index < 16);
      EXPECT_TRUE(cell.background.index >= 0 && cell.background.index < 16);
      EXPECT_EQ(PcColour(cell.foreground), 14);
      EXPECT_EQ(PcColour(cell.background), 1);
      break;
    case Drawn::k256:
      EXPECT_EQ(cell.foreground.index, NearestXterm(TextPalette()[14]));
      EXPECT_EQ(cell.background.index, NearestXterm(TextPalette()[1]));
      break;
    case Drawn::k24:
      EXPECT_TRUE(IsRgb(cell.foreground, 14));
      EXPECT_TRUE(IsRgb(cell.background, 1));
      break;
    case Drawn::kMono:
      EXPECT_TRUE(cell.foreground.is_default);
      EXPECT_TRUE(cell.background.is_default);
      EXPECT_TRUE(cell.bold) << "yellow has the intensity bit";
      break;
  }
  program.Type(keys::kEsc);
  EXPECT_TRUE(program.WaitForExit().has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColoursE2eTest,
    ::testing::Values(
        ColourCase{"Xterm256", {}, {}, Drawn::k256},
        ColourCase{"Truecolor", {}, {{"COLORTERM", "truecolor"}}, Drawn::k24},
        ColourCase{"EightColourXterm", {}, {{"TERM", "xterm"}}, Drawn::k16},
        ColourCase{
            "EightColourXterm24bit", {}, {{"TERM", "xterm"}, {"COLORTERM", "24bit"}}, Drawn::k24},
        ColourCase{"NoColor", {}, {{"NO_COLOR", "1"}, {"COLORTERM", "truecolor"}}, Drawn::kMono},
        ColourCase{"Mono", {"--mono"}, {}, Drawn::kMono},
        ColourCase{"Colours16", {"--colours", "16"}, {{"COLORTERM", "truecolor"}}, Drawn::k16},
        ColourCase{"Colours24bit", {"--colours", "24bit"}, {{"TERM", "xterm"}}, Drawn::k24},
        ColourCase{"Colours256OverNoColor", {"--colours", "256"}, {{"NO_COLOR", "1"}}, Drawn::k256},
        ColourCase{"MonoOverColours", {"--colours", "24bit", "--mono"}, {}, Drawn::kMono}),
    [](const auto& param) { return std::string(param.param.what); });

struct OptionCase {
  std::vector<std::string> arguments;
  int exit_code;
  std::vector<std::string_view> shown;
};

TEST(ColourOptionsTest, ValuesAreCheckedAndDescribed) {
  const OptionCase cases[] = {
      {{"--colours", "17"}, 2, {"'--colours' takes 16, 256 or 24bit, not '17'"}},
      {{"--colours", "truecolor"}, 2, {"not 'truecolor'"}},
      {{"--colours"}, 2, {"option '--colours' requires an argument"}},
      {{"--help"}, 0, {"--colours=DEPTH", "--mono", "NO_COLOR", "COLORTERM", "TERM"}},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    Program program(LaunchOptions().Arguments(c.arguments));
    const auto status = program.WaitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->code, c.exit_code);
    for (std::string_view text : c.shown)
      EXPECT_NE(program.Output().find(text), std::string::npos) << program.Output();
  }
}

}  // namespace
}  // namespace vk::e2e
