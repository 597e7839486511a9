#include "platform/audio/sdl_library.hpp"

#include <dlfcn.h>

namespace vk {
namespace {

template <typename Function>
bool Resolve(void* library, const char* name, Function& slot) {
  void* symbol = dlsym(library, name);
  if (symbol == nullptr) return false;
  slot = reinterpret_cast<Function>(symbol);
  return true;
}

}  // namespace

bool LoadSdlAudio(const char* library_name, SdlAudioFunctions& functions) {
  void* library = dlopen(library_name, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return false;
  SdlAudioFunctions found;
  const bool complete = Resolve(library, "SDL_SetHint", found.set_hint) &&
                        Resolve(library, "SDL_InitSubSystem", found.init_subsystem) &&
                        Resolve(library, "SDL_QuitSubSystem", found.quit_subsystem) &&
                        Resolve(library, "SDL_OpenAudioDevice", found.open_audio_device) &&
                        Resolve(library, "SDL_CloseAudioDevice", found.close_audio_device) &&
                        Resolve(library, "SDL_PauseAudioDevice", found.pause_audio_device) &&
                        Resolve(library, "SDL_QueueAudio", found.queue_audio) &&
                        Resolve(library, "SDL_GetQueuedAudioSize", found.get_queued_audio_size);
  if (!complete) {
    dlclose(library);
    return false;
  }
  functions = found;
  return true;
}

}  // namespace vk
