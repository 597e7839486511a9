#include "platform/window/console_window.hpp"

#include <unistd.h>

#include <cstdlib>

namespace vk {

bool DisplayNamed() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

FrontEnd ChooseFrontEnd(bool window_asked) {
  if (window_asked) return FrontEnd::kWindow;
  if (isatty(STDIN_FILENO) == 1) return FrontEnd::kTerminal;
  return DisplayNamed() ? FrontEnd::kWindow : FrontEnd::kNeither;
}

}  // namespace vk
