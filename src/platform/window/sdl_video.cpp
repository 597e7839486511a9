#include "platform/window/sdl_video.hpp"

#include "platform/loaded_library.hpp"
#include "platform/sdl_library.hpp"

namespace vk {

const SdlVideo* LoadSdlVideo(std::string& failure) {
  static SdlVideo functions;
  static const LoadedLibrary library = [] {
#define VK_SDL_ENTRY(name) FunctionSlot("SDL_" #name, functions.name),
    const LibraryFunction table[] = {VK_SDL_VIDEO_FUNCTIONS(VK_SDL_ENTRY)};
#undef VK_SDL_ENTRY
    return LoadLibrary(kSdlLibraryName, table);
  }();
  failure = library.failure;
  return library ? &functions : nullptr;
}

}  // namespace vk
