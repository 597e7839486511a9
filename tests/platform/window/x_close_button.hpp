#pragma once

#include <string>

namespace vk::test {

// Does what a window manager's close button does: sends WM_DELETE_WINDOW to
// `window` on the X display `display_name`. False when the display does not open.
bool PressCloseButton(const std::string& display_name, unsigned long window);

// Destroys `window` from another client, as `xdotool windowclose` does.
bool DestroyWindow(const std::string& display_name, unsigned long window);

}  // namespace vk::test
