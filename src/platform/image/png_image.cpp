// libpng is opened with dlopen on the first picture written or read: only
// --png-dump and the tests need it, and linked in, it and zlib would be mapped
// by every start of the program.

#include "platform/image/png_image.hpp"

#include <png.h>

#include <cstring>

#include "platform/loaded_library.hpp"

namespace vk {

namespace {

// The simplified API of libpng 1.6, the functions used, resolved by name.
struct PngFunctions {
  decltype(&png_image_write_to_memory) write_to_memory = nullptr;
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
        FunctionSlot("png_image_write_to_memory", functions.write_to_memory),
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

std::optional<std::string> ImagePng(const RgbImage& image) {
  const PngFunctions* png = Png();
  if (png == nullptr || image.width <= 0 || image.height <= 0 ||
      image.rgb.size() != static_cast<std::size_t>(image.width) * image.height * 3)
    return std::nullopt;
  png_image header;
  std::memset(&header, 0, sizeof header);
  header.version = PNG_IMAGE_VERSION;
  header.width = static_cast<png_uint_32>(image.width);
  header.height = static_cast<png_uint_32>(image.height);
  header.format = PNG_FORMAT_RGB;
  // The first call only measures; the second fills a buffer of that size.
  png_alloc_size_t size = 0;
  if (!png->write_to_memory(&header, nullptr, &size, 0, image.rgb.data(), 0, nullptr)) {
    png->free(&header);
    return std::nullopt;
  }
  std::string bytes(size, '\0');
  if (!png->write_to_memory(&header, bytes.data(), &size, 0, image.rgb.data(), 0, nullptr)) {
    png->free(&header);
    return std::nullopt;
  }
  bytes.resize(size);
  return bytes;
}

std::optional<std::string> ScreenPng(const Screen& screen) {
  if (screen.pixels.size() != static_cast<std::size_t>(kGraphicsWidth) * kGraphicsHeight)
    return std::nullopt;
  const auto& palette = VgaPalette();
  RgbImage image{kGraphicsWidth, kGraphicsHeight, {}};
  image.rgb.reserve(screen.pixels.size() * 3);
  for (std::uint8_t index : screen.pixels) {
    const Rgb colour = palette[index];
    image.rgb.insert(image.rgb.end(), {colour.r, colour.g, colour.b});
  }
  return ImagePng(image);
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

void PngDumpDisplay::Save() {
  if (std::optional<std::string> png = ScreenPng(*last_graphics_)) save_(*png);
  last_graphics_.reset();
}

PngDumpDisplay::~PngDumpDisplay() {
  if (last_graphics_) Save();
}

void PngDumpDisplay::Present(const Screen& screen) {
  if (screen.mode == ScreenMode::kGraphics) {
    last_graphics_ = screen;
  } else if (last_graphics_) {
    Save();
  }
  inner_.Present(screen);
}

}  // namespace vk
