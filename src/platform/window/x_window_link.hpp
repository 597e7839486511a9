#pragma once

// The window's own requests on its X server connection, for what SDL does
// dearly when a cursor blinks.

#include <SDL.h>

#include <memory>

namespace vk {

// SDL's event wait pumps the display's events twice a call, each pump a
// dozen looks at the X library's queue and socket, and SDL sends each update
// of the window surface with a round trip to the server behind it, so a
// blink turn every 114 ms would wake the program twice and pay both. This
// waits on the connection's socket, so that SDL pumps only when the server
// has sent something, and puts small updates on the window as one request
// that nothing waits for. Measured with bench/window/measure_window.py, the
// menu with its cursor blinking wakes the program 9.7 times a second so,
// and 18.5 times when SDL puts the updates itself.
class XWindowLink {
 public:
  // nullptr when `window` is not on an X display, or the X library's
  // functions cannot be found (SDL's own ways serve then). From then on a
  // request about the window that fails because another client destroyed
  // it is no error of the program's (the X library's own handler would end
  // the process), and SDL passes the window system's events on
  // (SDL_SYSWMEVENT) for Take to look at.
  static std::unique_ptr<XWindowLink> For(SDL_Window* window);
  virtual ~XWindowLink() = default;

  // Puts these rectangles of `surface`, the window's SDL surface, on the
  // window; sent at the next Wait. False when the surface's pixels are not
  // laid out as the window's own image would be (SDL puts them then).
  virtual bool Put(const SDL_Surface* surface, const SDL_Rect* rects, int count) = 0;

  // Sends what the X library holds back, then waits up to `timeout_ms`
  // milliseconds (-1: no limit) for something from the server. True when
  // there is something for SDL to read, read already or on the socket.
  virtual bool Wait(int timeout_ms) = 0;

  // Takes note of what the window system's event `message` says of the
  // window: its size, and its end.
  virtual void Take(const SDL_SysWMmsg& message) = 0;
  // The window's size on the server, as it was made and as the server said
  // it changed since.
  virtual void Size(int& width, int& height) const = 0;
  // Another client destroyed the window (XDestroyWindow, `xdotool windowclose`).
  virtual bool Gone() const = 0;
};

}  // namespace vk
