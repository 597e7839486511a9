#pragma once

// The SDL2 functions the window calls, found in the installed library at run
// time: the program maps SDL2 (and the display libraries it pulls in) only
// when it opens a window, never on the terminal.

#include <SDL.h>

#include <string>

namespace vk {

// clang-format off
#define VK_SDL_VIDEO_FUNCTIONS(X) \
  X(SetHint) X(InitSubSystem) X(QuitSubSystem) X(GetError) X(GetCurrentVideoDriver)               \
  X(CreateWindow) X(DestroyWindow) X(ShowWindow) X(FlashWindow) X(GetWindowSize)                  \
  X(SetWindowMinimumSize) X(SetWindowFullscreen) X(GetWindowFlags) X(GetWindowSurface)            \
  X(UpdateWindowSurface) X(UpdateWindowSurfaceRects) X(GetDisplayUsableBounds)                    \
  X(GetWindowDisplayIndex) X(SetWindowSize) X(FillRect) X(MapRGB) X(LockSurface) X(UnlockSurface) \
  X(WaitEventTimeout) X(PeepEvents) X(PushEvent) X(PumpEvents) X(HasEvents) X(StartTextInput)   \
  X(EventState)
// clang-format on

struct SdlVideo {
// NOLINTNEXTLINE(bugprone-macro-parentheses): the argument names a member
#define VK_SDL_SLOT(name) decltype(&SDL_##name) name = nullptr;
  VK_SDL_VIDEO_FUNCTIONS(VK_SDL_SLOT)
#undef VK_SDL_SLOT
};

// Opens SDL2 on the first call and finds the functions above; nullptr, with
// `failure` saying why, when the library is missing or lacks one of them.
// The library stays mapped for the rest of the run.
const SdlVideo* LoadSdlVideo(std::string& failure);

}  // namespace vk
