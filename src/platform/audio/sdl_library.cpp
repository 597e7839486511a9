#include "platform/audio/sdl_library.hpp"

namespace vk {

LoadedLibrary LoadSdlAudio(const char* library_name, SdlAudioFunctions& functions) {
  const LibraryFunction table[] = {
      FunctionSlot("SDL_SetHint", functions.set_hint),
      FunctionSlot("SDL_InitSubSystem", functions.init_subsystem),
      FunctionSlot("SDL_QuitSubSystem", functions.quit_subsystem),
      FunctionSlot("SDL_OpenAudioDevice", functions.open_audio_device),
      FunctionSlot("SDL_CloseAudioDevice", functions.close_audio_device),
      FunctionSlot("SDL_PauseAudioDevice", functions.pause_audio_device),
      FunctionSlot("SDL_QueueAudio", functions.queue_audio),
      FunctionSlot("SDL_GetQueuedAudioSize", functions.get_queued_audio_size),
  };
  return LoadLibrary(library_name, table);
}

}  // namespace vk
