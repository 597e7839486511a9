#include "platform/window/sdl_video.hpp"

#include <dlfcn.h>

namespace vk {
namespace {

const SdlVideo* Load() {
  void* library = dlopen(kSdlLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  static SdlVideo functions;
#define VK_SDL_RESOLVE(name) &&ResolveFunction(library, "SDL_" #name, functions.name)
  const bool complete = true VK_SDL_VIDEO_FUNCTIONS(VK_SDL_RESOLVE);
#undef VK_SDL_RESOLVE
  if (!complete) {
    dlclose(library);
    return nullptr;
  }
  return &functions;
}

}  // namespace

const SdlVideo* LoadSdlVideo() {
  static const SdlVideo* const loaded = Load();
  return loaded;
}

}  // namespace vk
