// Whole windows compared with PNG goldens under tests/goldens/window, looked
// at by hand when they were made: every glyph of the font as the window
// draws it, and the first menu screen. VK_UPDATE_GOLDENS=1 writes them anew.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "app/app_fixture.hpp"
#include "platform/image/png_image.hpp"
#include "window_support.hpp"

namespace vk::test {
namespace {

RgbImage AsRgb(const Image& image) {
  RgbImage rgb{image.width, image.height, {}};
  for (std::uint32_t pixel : image.pixels) {
    rgb.rgb.insert(rgb.rgb.end(),
                   {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                    static_cast<std::uint8_t>(pixel)});
  }
  return rgb;
}

bool WritePng(const Image& image, const std::filesystem::path& path) {
  const std::optional<std::string> png = ImagePng(AsRgb(image));
  if (!png) return false;
  std::ofstream file(path, std::ios::binary);
  return static_cast<bool>(file << *png);
}

Image FromRgb(const RgbImage& rgb) {
  Image image{rgb.width, rgb.height, {}};
  for (std::size_t i = 0; i + 2 < rgb.rgb.size(); i += 3) {
    image.pixels.push_back((std::uint32_t{rgb.rgb[i]} << 16) |
                           (std::uint32_t{rgb.rgb[i + 1]} << 8) | rgb.rgb[i + 2]);
  }
  return image;
}

// Compares `actual` with the golden `name`.png; on a difference the window's
// picture is left beside the test's files for a look.
void ExpectPngGolden(const std::string& name, const Image& actual) {
  const std::filesystem::path golden =
      std::filesystem::path(VK_WINDOW_GOLDEN_DIR) / (name + ".png");
  const char* update = std::getenv("VK_UPDATE_GOLDENS");
  if (update != nullptr && std::string_view(update) == "1") {
    std::filesystem::create_directories(golden.parent_path());
    ASSERT_TRUE(WritePng(actual, golden)) << golden;
    return;
  }
  const std::optional<RgbImage> expected = ReadPng(golden.string());
  ASSERT_TRUE(expected) << "no golden " << golden
                        << "; make it with VK_UPDATE_GOLDENS=1 and look at it";
  const ::testing::AssertionResult same = SameImage(FromRgb(*expected), actual);
  if (!same) {
    const std::string shown = ::testing::TempDir() + "window-" + name + ".png";
    WritePng(actual, shown);
    ADD_FAILURE() << "differs from the golden " << golden << " (the window showed " << shown
                  << "): " << same.message();
  }
}

class WindowGoldens : public ::testing::Test, protected OffscreenWindow {
 protected:
  Image Shown(const Screen& screen) {
    window->Present(screen);
    return Read();
  }
};

// The 256 codes in sixteen rows of sixteen, light grey on black, with blanks
// between them; the line pieces 192-223 carry their eighth dot into the ninth.
TEST_F(WindowGoldens, EveryGlyphOfTheFont) {
  Screen screen;
  screen.cursor_visible = false;
  for (int code = 0; code < 256; ++code)
    screen.At(5 + code / 16, 9 + 4 * (code % 16)).code = static_cast<std::uint8_t>(code);
  ExpectPngGolden("font", Shown(screen));
}

TEST_F(WindowGoldens, TheFirstMenuScreen) {
  MenuFixture menu;
  menu.settings.TimeDisplay = 0;  // the same picture at any hour
  menu.settings.DateDisplay = 0;
  menu.keys.After(0.1).Esc();
  menu.Pick();
  ExpectPngGolden("menu", Shown(menu.console.GetScreen()));
}

}  // namespace
}  // namespace vk::test
