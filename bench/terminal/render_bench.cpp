// Bytes and time the terminal renderer spends on a full picture and on a
// one-cell change, for a plain screen and for a worst case where every cell
// differs in colour from its neighbour.

#include <benchmark/benchmark.h>

#include <string_view>

#include "platform/terminal/terminal_display.hpp"

namespace vk {
namespace {

// Like the menu: one background character and colour pair, a bar of text.
Screen PlainScreen() {
  Screen screen;
  for (Cell& cell : screen.cells) cell = Cell{0xB0, 0x17};
  for (int column = 1; column <= kMaxColumns; ++column)
    screen.At(2, column) = Cell{static_cast<std::uint8_t>('A' + column % 26), 0x70};
  return screen;
}

// Every code, and a colour change at every cell.
Screen BusyScreen() {
  Screen screen;
  for (std::size_t i = 0; i < screen.cells.size(); ++i)
    screen.cells[i] = Cell{static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>(i % 128)};
  return screen;
}

Screen GraphicsScreen() {
  Screen screen;
  screen.mode = ScreenMode::kGraphics;
  screen.width = 40;
  screen.pixels.resize(kGraphicsWidth * kGraphicsHeight);
  for (int y = 0; y < kGraphicsHeight; ++y)
    for (int x = 0; x < kGraphicsWidth; ++x)
      screen.pixels[static_cast<std::size_t>(y * kGraphicsWidth + x)] =
          static_cast<std::uint8_t>((y / 12) * 16 + x / 20);
  return screen;
}

Screen MakeScreen(int kind) {
  switch (kind) {
    case 0:
      return PlainScreen();
    case 1:
      return BusyScreen();
    default:
      return GraphicsScreen();
  }
}

void SetLabel(benchmark::State& state) {
  static constexpr std::string_view kKinds[] = {"plain", "busy", "graphics"};
  static constexpr std::string_view kDepths[] = {" 16-colour", " 256-colour", " 24-bit"};
  std::string label(kKinds[state.range(0)]);
  label += kDepths[state.range(1)];
  if (state.range(2) != 0) label += ", erase and repeat";
  state.SetLabel(label);
}

ColourDepth Depth(const benchmark::State& state) {
  static constexpr ColourDepth kDepths[] = {ColourDepth::kSixteen, ColourDepth::k256,
                                            ColourDepth::kTrueColour};
  return kDepths[state.range(1)];
}

// xterm-256color's entry, with el, ech, bce and rep; or a terminal without them.
Terminfo Capabilities(const benchmark::State& state) {
  return state.range(2) != 0 ? Terminfo::Load("xterm-256color") : Terminfo{};
}

void BM_FullPaint(benchmark::State& state) {
  std::size_t bytes = 0;
  TerminalDisplay display([&bytes](std::string_view out) { bytes += out.size(); }, {}, Depth(state),
                          Capabilities(state));
  Screen screen = MakeScreen(static_cast<int>(state.range(0)));
  display.Present(screen);
  bytes = 0;
  for (auto _ : state) display.Repaint();
  state.counters["bytes_per_paint"] =
      static_cast<double>(bytes) / static_cast<double>(state.iterations());
  SetLabel(state);
}
BENCHMARK(BM_FullPaint)->ArgsProduct({{0, 1, 2}, {0, 1, 2}, {0, 1}});

void BM_OneCellChange(benchmark::State& state) {
  std::size_t bytes = 0;
  TerminalDisplay display([&bytes](std::string_view out) { bytes += out.size(); }, {}, Depth(state),
                          Capabilities(state));
  Screen screen = MakeScreen(static_cast<int>(state.range(0)));
  display.Present(screen);
  bytes = 0;
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    if (screen.mode == ScreenMode::kGraphics)
      for (int y = 96; y < 104; ++y)
        for (int x = 160; x < 164; ++x)
          screen.pixels[static_cast<std::size_t>(y * kGraphicsWidth + x)] = flip ? 40 : 0;
    else
      screen.At(12, 40) = Cell{static_cast<std::uint8_t>(flip ? 'X' : 'O'), 0x1E};
    display.Present(screen);
  }
  state.counters["bytes_per_flush"] =
      static_cast<double>(bytes) / static_cast<double>(state.iterations());
  SetLabel(state);
}
BENCHMARK(BM_OneCellChange)->ArgsProduct({{0, 1, 2}, {0, 1, 2}, {0, 1}});

void BM_PresentUnchanged(benchmark::State& state) {
  TerminalDisplay display([](std::string_view) {}, {}, Depth(state), Capabilities(state));
  Screen screen = MakeScreen(static_cast<int>(state.range(0)));
  display.Present(screen);
  for (auto _ : state) display.Present(screen);
  SetLabel(state);
}
BENCHMARK(BM_PresentUnchanged)->ArgsProduct({{0, 2}, {2}, {1}});

// A frame on a terminal that reports a huge size: only the area around the
// picture is kept, so this costs about what the largest kept area does.
void BM_HugeTerminalFrame(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  TerminalDisplay display([](std::string_view) {}, {size, size}, ColourDepth::k256,
                          Terminfo::Load("xterm-256color"));
  Screen screen = PlainScreen();
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    screen.At(12, 40) = Cell{static_cast<std::uint8_t>(flip ? 'X' : 'O'), 0x1E};
    display.Present(screen);
  }
  state.counters["cells_held"] = static_cast<double>(display.CellsHeld());
}
BENCHMARK(BM_HugeTerminalFrame)->Arg(80)->Arg(1000)->Arg(5000)->Arg(65535);

}  // namespace
}  // namespace vk
