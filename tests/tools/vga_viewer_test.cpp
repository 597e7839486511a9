/*
 * Plays scripted keys into the colour viewer and judges it by the screens it left behind. Single
 * moments come from f.BeforeKey(i), whereas the scan and random tests also go through the
 * display's list of presented screens. The viewer ends in text mode, so colour checks use those
 * snapshots and not f.Now(). The last Esc leaves the viewer; a scan or random mode still running
 * takes one of its own first.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "console/keys.hpp"
#include "tools/tool_fixture.hpp"
#include "tools/tools.hpp"

namespace vk::test {
namespace {

using std::chrono::milliseconds;

int Pixel(const Screen& s, int x, int y) {
  return s.pixels.at(static_cast<std::size_t>(y * kGraphicsWidth + x));
}

std::string Heading(int colour) {
  // The prefix is 34 characters, so colour 100 makes 38 and gets two spaces of padding to fill the
  // 40 columns.
  std::string text = "  256 COLOR VGA VIEWER.  NUMBER:  " + std::to_string(colour) + " ";
  return text + std::string(40 - text.size(), ' ');
}

const std::string kManualHint = " Use arrow keys to change color number. ";
const std::string kKeyHelp = " <ESC> Exit, <A> Auto Scan, <R> Random. ";
const std::string kRandomHint = "  Use the <ESC> for the main menu.      ";
const std::string kAutoHint = "  Use the <ESC> key for the main menu.  ";

void ExpectManualView(const Screen& s, int colour) {
  // A failed ASSERT leaves only this helper; the calling test carries on.
  ASSERT_EQ(s.mode, ScreenMode::kGraphics);
  EXPECT_EQ(RowText(s, 1), Heading(colour));
  EXPECT_EQ(RowText(s, 2), kManualHint);
  EXPECT_EQ(RowText(s, 3), kKeyHelp);
  EXPECT_EQ(Pixel(s, 1, 30), colour);
  EXPECT_EQ(Pixel(s, 319, 190), colour);
}

TEST(VgaViewer, OpensOnColour100AndLeavesInTextMode) {
  ToolFixture f;
  f.script.Esc();
  VgaViewerScreen(f.console);
  const Screen& s = f.BeforeKey(0);
  ExpectManualView(s, 100);
  EXPECT_EQ(Pixel(s, 0, 100), 0);
  EXPECT_EQ(Pixel(s, 160, 29), 0);
  EXPECT_EQ(Pixel(s, 160, 191), 0);
  EXPECT_EQ(f.Now().mode, ScreenMode::kText);
  EXPECT_EQ(f.Now().width, 80);
}

TEST(VgaViewer, ArrowsStepWithinOneTo247) {
  const struct {
    int scan_code;
    int presses;
    int colour;
  } cases[] = {{scan::kDown, 98, 2},  {scan::kDown, 100, 1}, {scan::kUp, 147, 247},
               {scan::kUp, 150, 247}, {scan::kLeft, 3, 100}, {scan::kRight, 1, 100}};
  for (const auto& c : cases) {
    ToolFixture f;
    for (int i = 0; i < c.presses; ++i) f.script.Extended(c.scan_code);
    f.script.Esc();
    VgaViewerScreen(f.console);
    // Index c.presses is the Esc, as the arrows take 0 to c.presses - 1. From 100, 98 downs give
    // 2, while 100 downs would give 0 but stop at 1.
    ExpectManualView(f.BeforeKey(static_cast<std::size_t>(c.presses)), c.colour);
  }
}

// The colours shown one after the other, each with the time it first stood.
std::vector<std::pair<int, Duration>> ColoursShown(const ToolFixture& f) {
  std::vector<std::pair<int, Duration>> shown;
  for (std::size_t i = 0; i < f.display.shown.size(); ++i) {
    const Screen& s = f.display.shown[i];
    if (s.mode != ScreenMode::kGraphics) continue;
    const int colour = Pixel(s, 1, 30);
    // Repeated frames of one colour collapse into the first, but a colour that comes back later
    // gets a new entry.
    if (shown.empty() || shown.back().first != colour)
      shown.emplace_back(colour, f.display.times[i]);
  }
  return shown;
}

TEST(VgaViewer, AutoScanShowsEveryColourForAFrameAndReturnsTo100) {
  for (const char* key : {"A", "a"}) {
    ToolFixture f;
    f.script.Type(key).After(10.0).Esc();
    VgaViewerScreen(f.console);
    const auto shown = ColoursShown(f);
    ASSERT_EQ(shown.size(), 1u + 246u + 1u) << key;  // 100, the scan, 100 again
    // The scan's own 100 sits between 99 and 101, so it stays a separate entry. Index n + 1 stays
    // in range because entry 247 is the closing 100.
    for (int n = 1; n <= 246; ++n) {
      ASSERT_EQ(shown[static_cast<std::size_t>(n)].first, n);
      EXPECT_GE(
          shown[static_cast<std::size_t>(n) + 1].second - shown[static_cast<std::size_t>(n)].second,
          milliseconds(16));
    }
    ExpectManualView(f.BeforeKey(1), 100);
  }
}

TEST(VgaViewer, EscDuringTheScanKeepsTheColourReached) {
  ToolFixture f;
  f.script.Type("a").After(0.1).Esc().Esc();
  VgaViewerScreen(f.console);
  const Screen& s = f.BeforeKey(2);
  const int reached = Pixel(s, 1, 30);
  EXPECT_GT(reached, 1);
  EXPECT_LT(reached, 20);
  ExpectManualView(s, reached);
  EXPECT_EQ(RowText(f.BeforeKey(1), 2), kAutoHint);
}

TEST(VgaViewer, RandomModeChangesColoursFastAndEscReturnsToTheManualView) {
  for (const char* key : {"R", "r"}) {
    ToolFixture f;
    f.script.Type(key).After(1.0).Esc().Esc();
    VgaViewerScreen(f.console);
    std::set<int> colours;
    for (const Screen& s : f.display.shown) {
      if (s.mode != ScreenMode::kGraphics || RowText(s, 2) != kRandomHint) continue;
      const int colour = Pixel(s, 1, 30);
      EXPECT_GE(colour, 1);
      EXPECT_LE(colour, 246);
      EXPECT_EQ(RowText(s, 1), Heading(colour));
      colours.insert(colour);
    }
    EXPECT_GE(colours.size(), 10u) << key;
    // The expected colour comes from the same screen, so this checks that heading and field agree,
    // not which colour was left.
    ExpectManualView(f.BeforeKey(2), Pixel(f.BeforeKey(2), 1, 30));
  }
}

}  // namespace
}  // namespace vk::test
