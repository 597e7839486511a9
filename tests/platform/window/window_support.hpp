#pragma once

// A window on SDL's offscreen video driver, on a clock the test sets, and the
// picture a screen must give, worked out pixel by pixel from the console's
// cells, the font and the palettes.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "console/screen.hpp"
#include "console/vga_palette.hpp"
#include "platform/window/sdl_window.hpp"
#include "platform/window/vga_font.hpp"

namespace vk::test {

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB
  std::uint32_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

inline std::uint32_t Rgb(const vk::Rgb& c) {
  return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

struct Phase {
  bool characters_shown = true;
  bool cursor_shown = true;
};

// The colour of picture pixel (x, y) of a text screen: cells of 720/width by
// 16 pixels; the glyph's 8 dots, then a ninth that repeats the eighth for
// codes 192-223 and is paper otherwise, each dot doubled in 40 columns; a
// blinking cell shows paper in its hidden phase; the cursor fills lines 13
// and 14 of its cell in the cell's ink.
inline std::uint32_t TextPixel(const Screen& screen, Phase phase, int x, int y) {
  const int dot_width = 720 / (screen.width * 9);
  const int column = x / (9 * dot_width) + 1;
  const int dot = (x / dot_width) % 9;
  const int row = y / 16 + 1;
  const int line = y % 16;
  const Cell cell = screen.At(row, column);
  const std::uint32_t ink = Rgb(TextPalette()[static_cast<std::size_t>(cell.attr & 0x0F)]);
  const std::uint32_t paper = Rgb(TextPalette()[static_cast<std::size_t>((cell.attr >> 4) & 7)]);
  if (screen.cursor_visible && phase.cursor_shown && row == screen.cursor_row &&
      column == screen.cursor_column && (line == 13 || line == 14))
    return ink;
  if ((cell.attr & 0x80) != 0 && !phase.characters_shown) return paper;
  const std::uint8_t bits = Glyph8x16(cell.code)[static_cast<std::size_t>(line)];
  bool lit = false;
  if (dot < 8) {
    lit = (bits >> (7 - dot)) & 1;
  } else {
    lit = cell.code >= 192 && cell.code <= 223 && (bits & 1);
  }
  return lit ? ink : paper;
}

// Graphics screens: 320x200 palette pixels, each 2x2 in a 640x400 picture.
inline std::uint32_t GraphicsPixel(const Screen& screen, int x, int y) {
  const std::uint8_t index = screen.pixels[static_cast<std::size_t>(y / 2) * kGraphicsWidth +
                                           static_cast<std::size_t>(x / 2)];
  return Rgb(VgaPalette()[index]);
}

// The whole window: the border colour, and the picture centred at the largest
// whole scale at which a 720x400 picture fits.
inline Image ExpectedWindow(const Screen& screen, Phase phase, int width, int height) {
  Image image{width, height, {}};
  image.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                      Rgb(TextPalette()[static_cast<std::size_t>(screen.border)]));
  const int scale = std::max(1, std::min(width / 720, height / 400));
  const bool text = screen.mode == ScreenMode::kText;
  const int picture_width = text ? 720 : 640;
  const int left = (width - picture_width * scale) / 2;
  const int top = (height - 400 * scale) / 2;
  for (int y = 0; y < 400 * scale; ++y) {
    for (int x = 0; x < picture_width * scale; ++x) {
      const int px = x / scale, py = y / scale;
      image.pixels[static_cast<std::size_t>(top + y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(left + x)] =
          text ? TextPixel(screen, phase, px, py) : GraphicsPixel(screen, px, py);
    }
  }
  return image;
}

// Counts differing pixels and names the first few.
inline ::testing::AssertionResult SameImage(const Image& expected, const Image& actual) {
  if (expected.width != actual.width || expected.height != actual.height) {
    return ::testing::AssertionFailure()
           << "size " << actual.width << "x" << actual.height << ", expected " << expected.width
           << "x" << expected.height;
  }
  int differing = 0;
  auto failure = ::testing::AssertionFailure();
  for (int y = 0; y < expected.height; ++y) {
    for (int x = 0; x < expected.width; ++x) {
      if (expected.At(x, y) == actual.At(x, y)) continue;
      if (++differing <= 5) {
        failure << "(" << x << "," << y << ") is " << std::hex << actual.At(x, y) << ", expected "
                << expected.At(x, y) << std::dec << "; ";
      }
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  return failure << differing << " pixels differ";
}

// A window on the offscreen driver whose blink timers run on `now`. It has
// the keyboard, as a window being typed into has; the offscreen driver gives
// no window the focus, so the window system's word for it is sent here.
// Every look asks SDL, as time stands still here, unless Reopen says otherwise.
struct OffscreenWindow {
  OffscreenWindow() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Reopen(Duration::zero());
  }
  void Reopen(Duration look_interval) {
    window.reset();
    window = std::make_unique<SdlWindow>([this] { return now; }, look_interval);
    Focus(true);
  }
  void Focus(bool focused) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    window->Sdl().PushEvent(&event);
    EXPECT_EQ(window->ReadKey(Duration::zero()), "");
  }
  Image Read() const {
    Image image;
    image.pixels = window->ReadPixels(image.width, image.height);
    return image;
  }
  Duration now{0};
  std::unique_ptr<SdlWindow> window;
};

}  // namespace vk::test
