#include "platform/terminal/terminal_colours.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "e2e/harness.hpp"
#include "platform/terminal/terminal_display.hpp"

namespace vk {
namespace {

constexpr auto kMono = ColourDepth::kMono;
constexpr auto k16 = ColourDepth::kSixteen;
constexpr auto k256 = ColourDepth::k256;
constexpr auto k24 = ColourDepth::kTrueColour;

struct DepthCase {
  const char* what;
  ColourSetting setting;
  ColourDepth expected;
};

TEST(ColourDepthTest, ChosenOnceFromTheCommandLineTheEnvironmentAndTerminfo) {
  const DepthCase cases[] = {
      {"no terminfo colours", {std::nullopt, "", "", 0}, k16},
      {"an 8-colour entry", {std::nullopt, "", "", 8}, k16},
      {"a 16-colour entry", {std::nullopt, "", "", 16}, k16},
      {"a 256-colour entry", {std::nullopt, "", "", 256}, k256},
      {"a direct-colour entry counts as 256", {std::nullopt, "", "", 16777216}, k256},
      {"COLORTERM=truecolor", {std::nullopt, "", "truecolor", 8}, k24},
      {"COLORTERM=24bit", {std::nullopt, "", "24bit", 256}, k24},
      {"another COLORTERM", {std::nullopt, "", "yes", 256}, k256},
      {"COLORTERM is case-sensitive", {std::nullopt, "", "TrueColor", 0}, k16},
      {"NO_COLOR over everything else", {std::nullopt, "1", "truecolor", 256}, kMono},
      {"NO_COLOR of any value", {std::nullopt, "0", "", 0}, kMono},
      {"--colours 16 over NO_COLOR and COLORTERM", {k16, "1", "truecolor", 256}, k16},
      {"--colours 24bit on an 8-colour entry", {k24, "", "", 8}, k24},
      {"--colours 256 without terminfo", {k256, "", "", 0}, k256},
      {"--mono over COLORTERM", {kMono, "", "truecolor", 256}, kMono},
  };
  for (const DepthCase& c : cases) EXPECT_EQ(ChooseColourDepth(c.setting), c.expected) << c.what;
}

// Restores one environment variable when it goes.
class SavedVariable {
 public:
  explicit SavedVariable(const char* name) : name_(name) {
    if (const char* value = std::getenv(name)) saved_ = value;
  }
  ~SavedVariable() {
    if (saved_)
      ::setenv(name_, saved_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  SavedVariable(const SavedVariable&) = delete;
  SavedVariable& operator=(const SavedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

TEST(ColourDepthTest, ReadsNoColorAndColortermFromTheEnvironment) {
  SavedVariable no_color("NO_COLOR"), colorterm("COLORTERM");
  Terminfo xterm;
  xterm.numbers["colors"] = 256;
  ::unsetenv("NO_COLOR");
  ::unsetenv("COLORTERM");
  EXPECT_EQ(ColourDepthFromEnvironment(std::nullopt, xterm), k256);
  EXPECT_EQ(ColourDepthFromEnvironment(std::nullopt, Terminfo{}), k16);
  ::setenv("COLORTERM", "truecolor", 1);
  EXPECT_EQ(ColourDepthFromEnvironment(std::nullopt, Terminfo{}), k24);
  ::setenv("NO_COLOR", "", 1);  // set but empty: as if unset
  EXPECT_EQ(ColourDepthFromEnvironment(std::nullopt, xterm), k24);
  ::setenv("NO_COLOR", "yes", 1);
  EXPECT_EQ(ColourDepthFromEnvironment(std::nullopt, xterm), kMono);
  EXPECT_EQ(ColourDepthFromEnvironment(k16, xterm), k16);
}

TEST(ColourDepthTest, ColoursOptionValues) {
  EXPECT_EQ(ParseColourDepth("16"), k16);
  EXPECT_EQ(ParseColourDepth("256"), k256);
  EXPECT_EQ(ParseColourDepth("24bit"), k24);
  for (const char* wrong : {"", "8", "24", "truecolor", "24BIT", "256 ", "mono", "-1"})
    EXPECT_EQ(ParseColourDepth(wrong), std::nullopt) << wrong;
}

int DistanceSquared(Rgb a, Rgb b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

// Every colour of the graphics palette and of the text palette goes to an
// xterm colour 16-255 (never the themed 0-15) as near as the nearest one
// found by trying all 240.
TEST(Nearest256Test, EveryPaletteColourGetsTheNearestCubeOrGreyColour) {
  auto check = [](Rgb rgb, const std::string& what) {
    const int chosen = Nearest256(rgb);
    ASSERT_GE(chosen, 16) << what;
    ASSERT_LE(chosen, 255) << what;
    const int best = e2e::NearestXterm(rgb);
    EXPECT_EQ(DistanceSquared(rgb, e2e::XtermRgb(chosen)),
              DistanceSquared(rgb, e2e::XtermRgb(best)))
        << what << ": chose " << chosen << ", nearest " << best;
  };
  for (int i = 0; i < 256; ++i)
    check(VgaPalette()[static_cast<std::size_t>(i)], "VGA colour " + std::to_string(i));
  for (int i = 0; i < 16; ++i)
    check(TextPalette()[static_cast<std::size_t>(i)], "text colour " + std::to_string(i));
}

TEST(Nearest256Test, TextColoursWorkedOutByHand) {
  struct HandCase {
    int text_colour;
    int xterm;
  };
  // Levels 0 95 135 175 215 255; 170 is nearest 175 and 85 nearest 95, but
  // the greys 170,170,170 and 85,85,85 are nearer the ramp's 168 and 88.
  const HandCase cases[] = {
      {0, 16},    // black: the cube's corner
      {1, 19},    // 0,0,170 -> 0,0,175
      {4, 124},   // 170,0,0 -> 175,0,0
      {6, 130},   // brown 170,85,0 -> 175,95,0
      {7, 248},   // light grey -> grey 168
      {8, 240},   // dark grey -> grey 88
      {9, 63},    // 85,85,255 -> 95,95,255
      {14, 227},  // yellow 255,255,85 -> 255,255,95
      {15, 231},  // white: the cube's far corner
  };
  for (const HandCase& c : cases)
    EXPECT_EQ(Nearest256(TextPalette()[static_cast<std::size_t>(c.text_colour)]), c.xterm)
        << c.text_colour;
}

struct MonoCase {
  int attribute;
  MonoLook look;  // bright, underline, reverse, blink, hidden
};

// As a monochrome display shows the attribute bytes.
TEST(MonoLookTest, AttributeBytesAsAMonochromeDisplayShowsThem) {
  const MonoCase cases[] = {
      {0x07, {false, false, false, false, false}},  // the usual grey on black: normal
      {0x0F, {true, false, false, false, false}},   // bright
      {0x01, {false, true, false, false, false}},   // blue on black: underlined
      {0x09, {true, true, false, false, false}},    // bright underlined
      {0x81, {false, true, false, true, false}},    // blinking underlined
      {0x70, {false, false, true, false, false}},   // black on grey: reverse
      {0x78, {true, false, true, false, false}},    // reverse, bright
      {0xF0, {false, false, true, true, false}},    // reverse, blinking
      {0x00, {false, false, false, false, true}},   // black on black: nothing shown
      {0x80, {false, false, false, true, true}},
      {0x08, {true, false, false, false, false}},   // dark grey on black stays readable
      {0x11, {false, false, false, false, false}},  // blue on blue: underline needs black
      {0x71, {false, false, false, false, false}},  // blue on grey: normal
      {0x10, {false, false, false, false, false}},  // black on blue: reverse needs grey
      {0x17, {false, false, false, false, false}},  // grey on blue
      {0x1E, {true, false, false, false, false}},   // yellow on blue: the menu, bright
      {0x62, {false, false, false, false, false}},  // green on brown: its highlight, normal
      {0x61, {false, false, false, false, false}},  // blue on brown: its reverse pair
      {0x4F, {true, false, false, false, false}},   // white on red: the failure line
      {0xCE, {true, false, false, true, false}},    // blinking yellow on red
  };
  for (const MonoCase& c : cases)
    EXPECT_EQ(MonoLookOf(static_cast<std::uint8_t>(c.attribute)), c.look)
        << "attribute 0x" << std::hex << c.attribute;
}

}  // namespace
}  // namespace vk
