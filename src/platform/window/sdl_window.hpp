#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/host.hpp"
#include "console/key_table.hpp"
#include "console/screen.hpp"
#include "platform/window/console_window.hpp"
#include "platform/window/sdl_video.hpp"
#include "platform/window/window_picture.hpp"
#include "platform/window/x_window_link.hpp"

namespace vk {

// The console in a window of its own: the screen as the VGA draws it, scaled
// in whole steps and centred on the border colour, and the keyboard mapped
// onto the PC's key texts through the one key table.
//
// ReadKey is the only place that waits: it sleeps until a key, the timeout,
// or the next turn of a blink timer that the screen shows (blinking
// characters, and the cursor while the window has the keyboard); a screen
// with neither does not wake. On X it sleeps on the server's socket and puts
// small updates on the window itself (XWindowLink), so that a blink turn
// wakes the program once.
// Present draws only what changed. Alt+Enter switches full screen on and off.
class SdlWindow : public ConsoleWindow {
 public:
  // Milliseconds-precise time since some fixed moment; the blink timers run on it.
  using TimeSource = std::function<Duration()>;
  // A look that does not wait, within this much time of one that found
  // nothing, finds nothing again without asking SDL and the display: long
  // output looks for Ctrl-C at every line, and each look costs more than the
  // line; a key is still seen within this delay.
  static constexpr std::chrono::milliseconds kLookInterval{1};

  // Opens the window (hidden until the first Present). Throws
  // std::runtime_error when SDL2 or its video cannot be had.
  explicit SdlWindow(TimeSource time = {}, Duration look_interval = kLookInterval);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  void Present(const Screen& screen) override;
  void Bell() override;
  // The closing screen stands until a key, the close button or Alt+F4 (or
  // the window's end from outside); keys typed before it do not count.
  void HoldPicture() override;
  std::string ReadKey(Duration timeout) override;
  // SDL's event wait cannot watch descriptors: `also` is looked at between
  // short waits for an event, so a command's output and its end are seen
  // within a few milliseconds instead of at the next key.
  std::string ReadKeyOr(const WaitSource& also) override;

  // The window's contents as 0xRRGGBB pixels, row-major, and its size.
  std::vector<std::uint32_t> ReadPixels(int& width, int& height) const;
  int FramesDrawn() const override { return frames_drawn_; }
  SDL_Window* Handle() const { return window_; }
  const SdlVideo& Sdl() const { return sdl_; }

 private:
  struct Layout {
    int scale = 1;
    int left = 0, top = 0;
    friend bool operator==(const Layout&, const Layout&) = default;
  };
  // The part of the window surface, from its top left, that the window shows.
  struct ShownArea {
    int width = 0, height = 0;
  };

  Duration Now() const;
  // ReadKey's events, blink turns and wait, whatever the look interval says.
  std::string Take(Duration timeout);
  void Draw(bool full);
  void Blit(SDL_Surface* surface, const Layout& layout, const PictureRect& rect);
  void BlitRgb32(SDL_Surface* surface, const Layout& layout, const PictureRect& rect);
  Layout LayoutFor(const ShownArea& area) const;
  ShownArea AreaShown(const SDL_Surface* surface) const;
  void Damage(const std::vector<PictureRect>& rects);
  std::uint32_t Mapped(SDL_Surface* surface, std::uint32_t rgb);
  // Waits in SDL until `deadline`, the blink timers' next turn or SDL's own
  // timed work, whichever comes first, and takes the events that came.
  void WaitForEvents(Duration deadline, Duration now);
  void Handle(const SDL_Event& event);
  // The event after a right Alt press tells Alt from AltGr; true when it was
  // the press's text, and taken.
  bool TookAsAltGrText(const SDL_Event& event);
  void WindowEvent(std::uint8_t what);
  void KeyDown(const SDL_KeyboardEvent& key);
  void KeyUp(const SDL_KeyboardEvent& key);
  void TextInput(const char* text);
  void ToggleFullScreen();

  const SdlVideo& sdl_;
  TimeSource time_;
  Duration look_interval_;
  // Until when a look that does not wait answers "nothing" by itself.
  Duration quiet_until_{};
  SDL_Window* window_ = nullptr;
  std::unique_ptr<XWindowLink> x_link_;  // null: SDL's own wait and updates
  std::optional<Duration> pump_at_;      // SDL has timed work of its own then
  bool shown_ = false;
  BlinkPhase phase_;
  // The window has the keyboard: its cursor blinks only then.
  bool focused_ = false;
  WindowPicture picture_;
  // The parts of the picture changed since the window last showed it.
  std::vector<PictureRect> changed_;
  // What the window shows now, to tell when it must be drawn whole.
  const SDL_Surface* surface_ = nullptr;
  int surface_width_ = 0, surface_height_ = 0;
  ShownArea area_;
  Layout layout_;
  std::uint32_t border_rgb_ = 0;
  int picture_width_ = 0;
  bool damaged_ = true;
  // The last colour mapped to the surface's format.
  std::uint32_t map_rgb_ = 0xFFFFFFFF, map_pixel_ = 0;
  const void* map_format_ = nullptr;
  int frames_drawn_ = 0;

  std::deque<std::string> keys_;
  // The key press just handled gave its key itself, so the text the window
  // system sends for the same press is not a key of its own.
  bool swallow_text_ = false;
  // Alt held with keypad digits: the character code typed so far.
  std::optional<int> alt_code_;
  // A key pressed with the right Alt, until the next event tells Alt from AltGr.
  struct AltGrPress {
    std::string alt_text;  // the key text of the press as Alt
    const PcKey* key = nullptr;
  };
  std::optional<AltGrPress> alt_gr_;
};

}  // namespace vk
