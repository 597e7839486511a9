// libpng is opened with dlopen on the first picture written or read: only
// --png-dump and the tests need it, and linked in, it and zlib would be mapped
// by every start of the program.

#include "platform/image/png_image.hpp"

#include <png.h>

#include <cstdio>
#include <cstring>

#include "platform/loaded_library.hpp"

namespace vk {

namespace {

// The simplified API of libpng 1.6, the functions used, resolved by name.
struct PngFunctions {
  decltype(&png_image_write_to_file) write_to_file = nullptr;
  decltype(&png_image_begin_read_from_file) begin_read_from_file = nullptr;
  decltype(&png_image_finish_read) finish_read = nullptr;
  decltype(&png_image_free) free = nullptr;
};

// The library, opened once for the run; nullptr, with `failure` saying why,
// when this host has none (or one without these functions).
const PngFunctions* Png(std::string* failure = nullptr) {
  static PngFunctions functions;
  static const LoadedLibrary library = [] {
    const LibraryFunction table[] = {
        FunctionSlot("png_image_write_to_file", functions.write_to_file),
        FunctionSlot("png_image_begin_read_from_file", functions.begin_read_from_file),
        FunctionSlot("png_image_finish_read", functions.finish_read),
        FunctionSlot("png_image_free", functions.free),
    };
    return LoadLibrary(kPngLibraryName, table);
  }();
  if (failure != nullptr) *failure = library.failure;
  return library ? &functions : nullptr;
}

}  // namespace

bool PngLibraryAvailable(std::string& failure) {
  return Png(&failure) != nullptr;
}

bool WritePng(const RgbImage& image, const std::string& path) {
  const PngFunctions* png = Png();
  if (png == nullptr || image.width <= 0 || image.height <= 0 ||
      image.rgb.size() != static_cast<std::size_t>(image.width) * image.height * 3)
    return false;
  png_image header;
  std::memset(&header, 0, sizeof header);
  header.version = PNG_IMAGE_VERSION;
  header.width = static_cast<png_uint_32>(image.width);
  header.height = static_cast<png_uint_32>(image.height);
  header.format = PNG_FORMAT_RGB;
  const std::string partial = path + ".partial";
  if (!png->write_to_file(&header, partial.c_str(), 0, image.rgb.data(), 0, nullptr)) {
    png->free(&header);
    std::remove(partial.c_str());
    return false;
  }
  if (std::rename(partial.c_str(), path.c_str()) != 0) {
    std::remove(partial.c_str());
    return false;
  }
  return true;
}

bool WriteScreenPng(const Screen& screen, const std::string& path) {
  if (screen.pixels.size() != static_cast<std::size_t>(kGraphicsWidth) * kGraphicsHeight)
    return false;
  const auto& palette = VgaPalette();
  RgbImage image{kGraphicsWidth, kGraphicsHeight, {}};
  image.rgb.reserve(screen.pixels.size() * 3);
  for (std::uint8_t index : screen.pixels) {
    const Rgb colour = palette[index];
    image.rgb.insert(image.rgb.end(), {colour.r, colour.g, colour.b});
  }
  return WritePng(image, path);
}

std::optional<RgbImage> ReadPng(const std::string& path) {
  const PngFunctions* png = Png();
  if (png == nullptr) return std::nullopt;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png->begin_read_from_file(&image, path.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  RgbImage result;
  result.width = static_cast<int>(image.width);
  result.height = static_cast<int>(image.height);
  result.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png->finish_read(&image, nullptr, result.rgb.data(), 0, nullptr)) {
    png->free(&image);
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
