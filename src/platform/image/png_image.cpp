#include "platform/image/png_image.hpp"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace vk {

bool WriteScreenPng(const Screen& screen, const std::string& path) {
  if (screen.pixels.size() != static_cast<std::size_t>(kGraphicsWidth) * kGraphicsHeight)
    return false;
  const auto& palette = VgaPalette();
  std::vector<std::uint8_t> rgb;
  rgb.reserve(screen.pixels.size() * 3);
  for (std::uint8_t index : screen.pixels) {
    const Rgb colour = palette[index];
    rgb.insert(rgb.end(), {colour.r, colour.g, colour.b});
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = kGraphicsWidth;
  image.height = kGraphicsHeight;
  image.format = PNG_FORMAT_RGB;
  const std::string partial = path + ".partial";
  if (!png_image_write_to_file(&image, partial.c_str(), 0, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    std::remove(partial.c_str());
    return false;
  }
  if (std::rename(partial.c_str(), path.c_str()) != 0) {
    std::remove(partial.c_str());
    return false;
  }
  return true;
}

std::optional<RgbImage> ReadPng(const std::string& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  RgbImage result;
  result.width = static_cast<int>(image.width);
  result.height = static_cast<int>(image.height);
  result.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, result.rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return result;
}

PngDumpDisplay::~PngDumpDisplay() {
  if (last_graphics_) WriteScreenPng(*last_graphics_, path_);
}

void PngDumpDisplay::Present(const Screen& screen) {
  if (screen.mode == ScreenMode::kGraphics) {
    last_graphics_ = screen;
  } else if (last_graphics_) {
    WriteScreenPng(*last_graphics_, path_);
    last_graphics_.reset();
  }
  inner_.Present(screen);
}

}  // namespace vk
