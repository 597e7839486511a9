#include "platform/audio/sdl_library.hpp"

#include <dlfcn.h>

namespace vk {

bool LoadSdlAudio(const char* library_name, SdlAudioFunctions& functions) {
  void* library = dlopen(library_name, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return false;
  SdlAudioFunctions found;
  const bool complete =
      ResolveSdlFunction(library, "SDL_SetHint", found.set_hint) &&
      ResolveSdlFunction(library, "SDL_InitSubSystem", found.init_subsystem) &&
      ResolveSdlFunction(library, "SDL_QuitSubSystem", found.quit_subsystem) &&
      ResolveSdlFunction(library, "SDL_OpenAudioDevice", found.open_audio_device) &&
      ResolveSdlFunction(library, "SDL_CloseAudioDevice", found.close_audio_device) &&
      ResolveSdlFunction(library, "SDL_PauseAudioDevice", found.pause_audio_device) &&
      ResolveSdlFunction(library, "SDL_QueueAudio", found.queue_audio) &&
      ResolveSdlFunction(library, "SDL_GetQueuedAudioSize", found.get_queued_audio_size);
  if (!complete) {
    dlclose(library);
    return false;
  }
  functions = found;
  return true;
}

}  // namespace vk
