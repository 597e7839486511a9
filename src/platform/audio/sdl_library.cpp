#include "platform/audio/sdl_library.hpp"

#include <dlfcn.h>

namespace vk {

bool LoadSdlAudio(const char* library_name, SdlAudioFunctions& functions) {
  void* library = dlopen(library_name, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return false;
  SdlAudioFunctions found;
  const bool complete =
      ResolveFunction(library, "SDL_SetHint", found.set_hint) &&
      ResolveFunction(library, "SDL_InitSubSystem", found.init_subsystem) &&
      ResolveFunction(library, "SDL_QuitSubSystem", found.quit_subsystem) &&
      ResolveFunction(library, "SDL_OpenAudioDevice", found.open_audio_device) &&
      ResolveFunction(library, "SDL_CloseAudioDevice", found.close_audio_device) &&
      ResolveFunction(library, "SDL_PauseAudioDevice", found.pause_audio_device) &&
      ResolveFunction(library, "SDL_QueueAudio", found.queue_audio) &&
      ResolveFunction(library, "SDL_GetQueuedAudioSize", found.get_queued_audio_size);
  if (!complete) {
    dlclose(library);
    return false;
  }
  functions = found;
  return true;
}

}  // namespace vk
