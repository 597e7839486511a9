#pragma once

// The SDL2 audio functions the sink calls, found in the installed library at
// run time, so that the program maps SDL2 and everything it depends on only
// once a tone is to be played.

#include <SDL.h>

#include "platform/loaded_library.hpp"
#include "platform/sdl_library.hpp"

namespace vk {

struct SdlAudioFunctions {
  decltype(&SDL_SetHint) set_hint = nullptr;
  decltype(&SDL_InitSubSystem) init_subsystem = nullptr;
  decltype(&SDL_QuitSubSystem) quit_subsystem = nullptr;
  decltype(&SDL_OpenAudioDevice) open_audio_device = nullptr;
  decltype(&SDL_CloseAudioDevice) close_audio_device = nullptr;
  decltype(&SDL_PauseAudioDevice) pause_audio_device = nullptr;
  decltype(&SDL_QueueAudio) queue_audio = nullptr;
  decltype(&SDL_GetQueuedAudioSize) get_queued_audio_size = nullptr;
};

// Opens the shared library `library_name` and finds the functions above; on
// a failure `functions` is left untouched. An opened library stays mapped for
// the rest of the run: SDL's threads and exit handlers may outlive any one sink.
LoadedLibrary LoadSdlAudio(const char* library_name, SdlAudioFunctions& functions);

}  // namespace vk
