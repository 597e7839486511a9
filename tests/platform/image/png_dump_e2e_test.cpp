// --png-dump in the real binary, which opens the PNG library for it: the
// colour viewer's last picture is written when the viewer is left.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "console/vga_palette.hpp"
#include "e2e/harness.hpp"
#include "e2e/scratch_directory.hpp"
#include "platform/image/png_image.hpp"

namespace vk {
namespace {

constexpr std::string_view kMenuA = "Display Information About Professional Velkarion.";

// Up in the viewer turns colour 100 into 101: the file holds the picture
// shown last, written as the viewer gives the menu back.
TEST(PngDump, WritesTheViewersLastPictureWhenItIsLeft) {
  e2e::ScratchDirectory scratch("png-dump");
  const std::string path = (scratch / "viewer.png").string();
  e2e::Program program(e2e::LaunchOptions{}.Arguments({"--mute", "--png-dump", path}));
  ASSERT_TRUE(program.WaitForRowText(25, kMenuA)) << program.Screen().ScreenText();
  program.Type("d5");
  ASSERT_TRUE(program.WaitUntil([](const e2e::VirtualTerminal& screen) {
    return !screen.Contains(kMenuA);
  })) << program.Screen().ScreenText();
  program.Type(e2e::keys::kUp);
  program.Settle();
  EXPECT_FALSE(std::filesystem::exists(path)) << "written while the viewer still shows";
  program.Type(e2e::keys::kEsc);
  ASSERT_TRUE(program.WaitForRowText(25, kMenuA)) << program.Screen().ScreenText();
  const std::optional<RgbImage> image = ReadPng(path);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 320);
  ASSERT_EQ(image->height, 200);
  const Rgb shown = image->At(160, 100);
  const Rgb expected = VgaPalette()[101];
  EXPECT_EQ(shown.r, expected.r);
  EXPECT_EQ(shown.g, expected.g);
  EXPECT_EQ(shown.b, expected.b);
}

}  // namespace
}  // namespace vk
