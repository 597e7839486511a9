#pragma once

// The graphics-mode framebuffer as a PNG file: for looking at what the colour
// viewer showed, and for tests.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/host.hpp"
#include "console/screen.hpp"
#include "console/vga_palette.hpp"

namespace vk {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // row-major, three bytes a pixel
  Rgb At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)) *
                          3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

// The PNG library as this host installs it, opened when first needed.
inline constexpr const char* kPngLibraryName = "libpng16.so.16";

// Whether that library can be opened (opening it, if not yet done); when
// not, `failure` says why.
bool PngLibraryAvailable(std::string& failure);

// `image` as the bytes of an RGB PNG; empty when its pixels do not fill it
// or the PNG library is missing.
std::optional<std::string> ImagePng(const RgbImage& image);

// A graphics-mode screen's pixels through the VGA default palette as the
// bytes of a 320x200 RGB PNG; empty when the screen holds no pixels or the
// PNG library is missing.
std::optional<std::string> ScreenPng(const Screen& screen);

// Reads any PNG as 8-bit RGB; nullopt when it cannot be read (or the library
// is missing).
std::optional<RgbImage> ReadPng(const std::string& path);

// Passes every call on to `inner`, and hands the last graphics-mode picture it
// was shown, as PNG bytes, to `save` when the screen returns to text mode (or,
// if the program ends in the graphics mode, when it is destroyed).
class PngDumpDisplay : public Display {
 public:
  using SaveFn = std::function<void(const std::string& png)>;
  PngDumpDisplay(Display& inner, SaveFn save) : inner_(inner), save_(std::move(save)) {}
  ~PngDumpDisplay() override;
  PngDumpDisplay(const PngDumpDisplay&) = delete;
  PngDumpDisplay& operator=(const PngDumpDisplay&) = delete;

  void Present(const Screen& screen) override;
  void Bell() override { inner_.Bell(); }
  void LeaveBelow() override { inner_.LeaveBelow(); }
  void HoldPicture() override { inner_.HoldPicture(); }

 private:
  void Save();

  Display& inner_;
  SaveFn save_;
  std::optional<Screen> last_graphics_;
};

}  // namespace vk
