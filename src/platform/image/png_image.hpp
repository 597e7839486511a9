#pragma once

// The graphics-mode framebuffer as a PNG file: for looking at what the colour
// viewer showed, and for tests.

#include <cstdint>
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

// Writes `image` as an RGB PNG. The file appears whole or not at all
// (written beside it and renamed); false when the image is empty or its
// pixels do not fill it, the file cannot be written or the PNG library is
// missing.
bool WritePng(const RgbImage& image, const std::string& path);

// Writes a graphics-mode screen's pixels through the VGA default palette as a
// 320x200 RGB PNG. The file appears whole or not at all (written beside it and
// renamed); false when the screen holds no pixels, the file cannot be written
// or the PNG library is missing.
bool WriteScreenPng(const Screen& screen, const std::string& path);

// Reads any PNG as 8-bit RGB; nullopt when it cannot be read (or the library
// is missing).
std::optional<RgbImage> ReadPng(const std::string& path);

// Passes every call on to `inner`, and writes the last graphics-mode picture it
// was shown to `path` when the screen returns to text mode (or, if the program
// ends in the graphics mode, when it is destroyed).
class PngDumpDisplay : public Display {
 public:
  PngDumpDisplay(Display& inner, std::string path) : inner_(inner), path_(std::move(path)) {}
  ~PngDumpDisplay() override;
  PngDumpDisplay(const PngDumpDisplay&) = delete;
  PngDumpDisplay& operator=(const PngDumpDisplay&) = delete;

  void Present(const Screen& screen) override;
  void Bell() override { inner_.Bell(); }
  void LeaveBelow() override { inner_.LeaveBelow(); }
  void HoldPicture() override { inner_.HoldPicture(); }

 private:
  Display& inner_;
  std::string path_;
  std::optional<Screen> last_graphics_;
};

}  // namespace vk
