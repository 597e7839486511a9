#pragma once

// SDL2 is opened at run time, by the audio sink on its first tone and by the
// window when one opens, so that a run that needs neither never maps it.

#include <dlfcn.h>

namespace vk {

// The name the installed SDL2 runtime library has on Debian and most hosts.
inline constexpr const char* kSdlLibraryName = "libSDL2-2.0.so.0";

// Stores the function `name` of the opened `library` in `slot`; false when
// the library lacks it.
template <typename Function>
bool ResolveSdlFunction(void* library, const char* name, Function& slot) {
  void* symbol = dlsym(library, name);
  if (symbol == nullptr) return false;
  slot = reinterpret_cast<Function>(symbol);
  return true;
}

}  // namespace vk
