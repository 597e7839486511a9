#pragma once

// SDL2 is opened at run time, by the audio sink on its first tone and by the
// window when one opens, so that a run that needs neither never maps it.

namespace vk {

// The name the installed SDL2 runtime library has on Debian and most hosts.
inline constexpr const char* kSdlLibraryName = "libSDL2-2.0.so.0";

}  // namespace vk
