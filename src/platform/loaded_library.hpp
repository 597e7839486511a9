#pragma once

// Libraries that only some runs need (SDL2, the X library, libpng, libzip)
// are opened with dlopen when first used, and the functions a caller needs
// are found by name from its table: all of them, or none and the reason.

#include <span>
#include <string>

namespace vk {

// One function of a caller's table: its name in the library and the slot,
// a pointer of the function's own type, that its address goes to.
struct LibraryFunction {
  const char* name;
  void* slot;
  void (*store)(void* slot, void* address);
};

// The table entry for the function `name`, kept in `slot`.
template <typename Function>
LibraryFunction FunctionSlot(const char* name, Function& slot) {
  return {name, &slot, [](void* where, void* address) {
            *static_cast<Function*>(where) = reinterpret_cast<Function>(address);
          }};
}

enum class LibraryOpen {
  kLoad,           // maps the library (and what it needs) when it is not yet mapped
  kMappedAlready,  // only a library some other part of the process has mapped
};

// An opened library, or why it could not be had.
struct LoadedLibrary {
  void* handle = nullptr;  // open for the rest of the run
  std::string failure;     // empty when opened: dlopen's words, or the function it lacks
  explicit operator bool() const { return handle != nullptr; }
};

// Opens `library_name` and stores the address of every function of `table`
// in its slot. All or nothing: when the library lacks one of them it is
// closed again, no slot is written, and the failure names the function.
LoadedLibrary LoadLibrary(const char* library_name, std::span<const LibraryFunction> table,
                          LibraryOpen how = LibraryOpen::kLoad);

}  // namespace vk
