// Kept apart: Xlib's macros (None, Status, Display) clash with the tests' names.

#include "x_close_button.hpp"

#include <X11/Xlib.h>

namespace vk::test {

bool PressCloseButton(const std::string& display_name, unsigned long window) {
  ::Display* display = XOpenDisplay(display_name.c_str());
  if (display == nullptr) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
  XCloseDisplay(display);
  return true;
}

bool DestroyWindow(const std::string& display_name, unsigned long window) {
  ::Display* display = XOpenDisplay(display_name.c_str());
  if (display == nullptr) return false;
  XDestroyWindow(display, window);
  XSync(display, False);
  XCloseDisplay(display);
  return true;
}

}  // namespace vk::test
