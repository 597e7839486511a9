#include "platform/image/png_image.hpp"

#include <gtest/gtest.h>

#include <random>

#include <cstdio>
#include <fstream>
#include <string>

#include "console/vga_palette.hpp"
#include "support/fakes.hpp"

namespace vk {
namespace {

bool SameColour(Rgb a, Rgb b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

struct PngTest : ::testing::Test {
  test::ConsoleFixture f;
  // ctest runs each test in its own process, several at once: one file each.
  std::string path = ::testing::TempDir() + "vk_png_" + std::to_string(std::random_device{}()) +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
  void TearDown() override { std::remove(path.c_str()); }

  // The screen's PNG bytes into `path`; false when there are none.
  bool Write(const Screen& screen) const {
    const std::optional<std::string> png = ScreenPng(screen);
    if (!png) return false;
    std::ofstream(path, std::ios::binary) << *png;
    return true;
  }

  // The colour viewer's opening picture.
  void DrawViewer() {
    f.console.EnterGraphicsMode();
    f.console.PrintText("  256 COLOR VGA VIEWER.  NUMBER: ");
    f.console.PrintNumber(100);
    f.console.FillBox(1, 30, 319, 190, 100);
  }
};

TEST_F(PngTest, ViewerPictureComesBackThroughThePalette) {
  DrawViewer();
  ASSERT_TRUE(Write(f.console.GetScreen()));
  const std::optional<RgbImage> image = ReadPng(path);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 320);
  ASSERT_EQ(image->height, 200);
  const Rgb black = VgaPalette()[0];
  const Rgb colour_100 = VgaPalette()[100];
  EXPECT_TRUE(SameColour(image->At(0, 100), black));
  EXPECT_TRUE(SameColour(image->At(1, 30), colour_100));
  EXPECT_TRUE(SameColour(image->At(319, 190), colour_100));
  EXPECT_TRUE(SameColour(image->At(1, 191), black));
  for (int x = 0; x < 320; ++x) ASSERT_TRUE(SameColour(image->At(x, 29), black)) << x;
  // Cell 1,3 holds the heading's "2" in white on black.
  const auto& glyph = Glyph8x8('2');
  for (int line = 0; line < 8; ++line)
    for (int bit = 0; bit < 8; ++bit) {
      const bool ink = glyph[static_cast<std::size_t>(line)] & (0x80 >> bit);
      EXPECT_TRUE(SameColour(image->At(16 + bit, line), ink ? VgaPalette()[15] : black))
          << bit << "," << line;
    }
}

TEST_F(PngTest, DumpDisplayWritesTheLastGraphicsPictureOnLeaving) {
  int saves = 0;
  PngDumpDisplay dump(f.display, [&](const std::string& png) {
    ++saves;
    std::ofstream(path, std::ios::binary) << png;
  });
  DrawViewer();
  dump.Present(f.console.GetScreen());
  f.console.FillBox(1, 30, 319, 190, 7);
  dump.Present(f.console.GetScreen());
  EXPECT_FALSE(ReadPng(path)) << "nothing is written while the graphics mode lasts";
  f.console.LeaveGraphicsMode();
  dump.Present(f.console.GetScreen());
  EXPECT_EQ(f.display.presents, 3);
  EXPECT_EQ(saves, 1);
  const std::optional<RgbImage> image = ReadPng(path);
  ASSERT_TRUE(image);
  EXPECT_TRUE(SameColour(image->At(160, 100), VgaPalette()[7]));
}

TEST_F(PngTest, NoPngOfATextScreen) {
  EXPECT_FALSE(ScreenPng(f.console.GetScreen()));
  EXPECT_FALSE(ReadPng(path));
}

}  // namespace
}  // namespace vk
