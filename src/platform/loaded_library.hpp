#pragma once

// Libraries that only some runs need (SDL2, libpng, libzip) are opened with
// dlopen when first used; their functions are looked up by name.

#include <dlfcn.h>

namespace vk {

// Stores the function `name` of the opened `library` in `slot`; false when
// the library lacks it.
template <typename Function>
bool ResolveFunction(void* library, const char* name, Function& slot) {
  void* symbol = dlsym(library, name);
  if (symbol == nullptr) return false;
  slot = reinterpret_cast<Function>(symbol);
  return true;
}

}  // namespace vk
