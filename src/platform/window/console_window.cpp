#include "platform/window/console_window.hpp"

#include <fcntl.h>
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

namespace {

// The terminal session runs on the controlling terminal, whatever standard
// input is.
bool HasControllingTerminal() {
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool terminal = isatty(fd) == 1;
  close(fd);
  return terminal;
}

}  // namespace

FrontEnd ChooseFrontEnd(bool window_asked) {
  if (window_asked) return FrontEnd::kWindow;
  if (isatty(STDIN_FILENO) == 1) return FrontEnd::kTerminal;
  if (DisplayNamed()) return FrontEnd::kWindow;
  return HasControllingTerminal() ? FrontEnd::kTerminal : FrontEnd::kNeither;
}

}  // namespace vk
