// Kept apart: Xlib's macros (None, Status, Display) clash with the window's names.

#include "platform/window/x_window_link.hpp"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <atomic>

#include "platform/loaded_library.hpp"
#include "platform/sdl_library.hpp"

namespace vk {
namespace {

constexpr const char* kX11LibraryName = "libX11.so.6";

// clang-format off
#define VK_X11_FUNCTIONS(X) \
  X(XFlush) X(XGetWindowAttributes) X(XCreateGC) X(XFreeGC) X(XCreateImage) X(XPutImage) \
  X(XSetErrorHandler)
// clang-format on

// The X library's functions, from the copy SDL has mapped already.
struct X11 {
// NOLINTNEXTLINE(bugprone-macro-parentheses): the argument names a member
#define VK_X11_SLOT(name) decltype(&::name) name = nullptr;
  VK_X11_FUNCTIONS(VK_X11_SLOT)
#undef VK_X11_SLOT
};

// The window another client may destroy, and the error handler that was in
// force before the one below (SDL's, which ends the process as the X
// library's does). Both stay for the rest of the run: SDL may still send a
// request about the window after it has gone, at the latest when it is
// destroyed at the end.
std::atomic<XID> watched_window{0};
XErrorHandler earlier_handler = nullptr;

// Once the window has gone, requests that name it fail; the program learns
// of its end from the window's DestroyNotify and ends as when it is closed.
int ForgiveTheGoneWindow(::Display* display, XErrorEvent* error) {
  if (error->resourceid == watched_window &&
      (error->error_code == BadWindow || error->error_code == BadDrawable))
    return 0;
  return earlier_handler != nullptr ? earlier_handler(display, error) : 0;
}

// The window's image over the surface's pixels, which stay SDL's.
struct SurfaceImage {
  const SDL_Surface* surface = nullptr;
  int width = 0, height = 0;
  XImage* image = nullptr;
};

class XLink : public XWindowLink {
 public:
  XLink(const X11& x, ::Display* display, Window window)
      : x_(x), display_(display), window_(window), socket_(ConnectionNumber(display)) {
    XWindowAttributes attributes{};
    if (x_.XGetWindowAttributes(display_, window_, &attributes) != 0) {
      visual_ = attributes.visual;
      depth_ = attributes.depth;
      width_ = attributes.width;
      height_ = attributes.height;
    }
    gc_ = x_.XCreateGC(display_, window_, 0, nullptr);
    watched_window = window_;
    static const XErrorHandler earlier = x_.XSetErrorHandler(ForgiveTheGoneWindow);
    earlier_handler = earlier;
  }
  ~XLink() override {
    Forget();
    if (gc_ != nullptr) x_.XFreeGC(display_, gc_);
  }
  XLink(const XLink&) = delete;
  XLink& operator=(const XLink&) = delete;

  bool Put(const SDL_Surface* surface, const SDL_Rect* rects, int count) override {
    if (!ImageOf(surface)) return false;
    for (int i = 0; i < count; ++i) {
      const SDL_Rect& r = rects[i];
      const int x = std::max(r.x, 0), y = std::max(r.y, 0);
      const int width = std::min(r.x + r.w, surface->w) - x;
      const int height = std::min(r.y + r.h, surface->h) - y;
      if (width <= 0 || height <= 0) continue;
      // The pixels go into the request: SDL may draw on them at once.
      x_.XPutImage(display_, window_, gc_, image_.image, x, y, x, y, static_cast<unsigned>(width),
                   static_cast<unsigned>(height));
    }
    return true;
  }

  bool Wait(int timeout_ms) override {
    // The flush also reads what the server has sent so far: events that came
    // with a reply SDL waited for are in the X library's queue by now.
    x_.XFlush(display_);
    if (QLength(display_) > 0) return true;
    pollfd server{socket_, POLLIN, 0};
    return poll(&server, 1, timeout_ms) > 0;
  }

  void Take(const SDL_SysWMmsg& message) override {
    if (message.subsystem != SDL_SYSWM_X11) return;
    const XEvent& event = message.msg.x11.event;
    if (event.type == ConfigureNotify && event.xconfigure.window == window_) {
      width_ = event.xconfigure.width;
      height_ = event.xconfigure.height;
    }
    if (event.type == DestroyNotify && event.xdestroywindow.window == window_) gone_ = true;
  }

  void Size(int& width, int& height) const override {
    width = width_;
    height = height_;
  }

  bool Gone() const override { return gone_; }

 private:
  // The image for `surface`, made anew when SDL made a new surface; false
  // when its pixels are laid out otherwise than an image of the window's.
  bool ImageOf(const SDL_Surface* surface) {
    if (image_.image != nullptr && image_.surface == surface && image_.width == surface->w &&
        image_.height == surface->h)
      return true;
    Forget();
    if (visual_ == nullptr || gc_ == nullptr) return false;
    XImage* image =
        x_.XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0,
                        static_cast<char*>(surface->pixels), static_cast<unsigned>(surface->w),
                        static_cast<unsigned>(surface->h), 32, surface->pitch);
    if (image == nullptr) return false;
    image->byte_order = SDL_BYTEORDER == SDL_BIG_ENDIAN ? MSBFirst : LSBFirst;
    image_ = {surface, surface->w, surface->h, image};
    if (image->bits_per_pixel != surface->format->BitsPerPixel ||
        image->bytes_per_line != surface->pitch) {
      Forget();
      return false;
    }
    return true;
  }

  void Forget() {
    if (image_.image == nullptr) return;
    image_.image->data = nullptr;  // the pixels are SDL's
    XDestroyImage(image_.image);
    image_ = {};
  }

  X11 x_;
  ::Display* display_;
  Window window_;
  int socket_;
  Visual* visual_ = nullptr;
  int depth_ = 0;
  int width_ = 0, height_ = 0;
  bool gone_ = false;
  GC gc_ = nullptr;
  SurfaceImage image_;
};

}  // namespace

std::unique_ptr<XWindowLink> XWindowLink::For(SDL_Window* window) {
  // Both libraries are SDL's, mapped already while its video is up.
  static X11 x;
  static decltype(&SDL_GetWindowWMInfo) window_info = nullptr;
  static const bool found = [] {
#define VK_X11_ENTRY(name) FunctionSlot(#name, x.name),
    const LibraryFunction xlib[] = {VK_X11_FUNCTIONS(VK_X11_ENTRY)};
#undef VK_X11_ENTRY
    const LibraryFunction sdl[] = {FunctionSlot("SDL_GetWindowWMInfo", window_info)};
    return LoadLibrary(kX11LibraryName, xlib, LibraryOpen::kMappedAlready) &&
           LoadLibrary(kSdlLibraryName, sdl, LibraryOpen::kMappedAlready);
  }();
  if (!found) return nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window_info(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11 ||
      info.info.x11.display == nullptr)
    return nullptr;
  return std::make_unique<XLink>(x, info.info.x11.display, info.info.x11.window);
}

}  // namespace vk
