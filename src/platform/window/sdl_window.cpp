#include "platform/window/sdl_window.hpp"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "console/cp437.hpp"
#include "console/key_table.hpp"

namespace vk {
namespace {

constexpr const char* kTitle = "Velkarion";
// The overscan of the VGA's 720x400 timing: the border shows as a frame this
// many pixels wide around the picture when the window opens.
constexpr int kOverscanX = 9, kOverscanY = 7;
// The window opens at the largest of these scales that fits the desktop.
constexpr int kLargestOpeningScale = 2;
// A little over the second SDL keeps a brief flash of the window up.
constexpr Duration kFlashPump = std::chrono::milliseconds(1100);

const SdlVideo& LoadOrThrow() {
  std::string failure;
  const SdlVideo* sdl = LoadSdlVideo(failure);
  if (sdl == nullptr)
    throw std::runtime_error("cannot load the SDL2 library for the window: " + failure);
  return *sdl;
}

Duration SteadyNow() {
  return std::chrono::steady_clock::now().time_since_epoch();
}

int WaitMilliseconds(Duration wait) {
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
  return static_cast<int>(std::clamp<decltype(ms)>(ms, 0, 1 << 30));
}

bool IsDigitKey(const PcKey& key) {
  const std::uint8_t shifted = key.Code(KeyModifier::kShift).character;
  return shifted >= '0' && shifted <= '9';
}

// The key of a press: by the character the layout puts on it where that is a
// key of its own on the PC keyboard (so Ctrl and Alt follow the layout's
// letters), else by its place.
const PcKey* KeyOf(const SDL_Keysym& keysym) {
  if (keysym.sym > 0 && keysym.sym < 0x7F) {
    const KeyPress press = FindKeyPress(std::string(1, static_cast<char>(keysym.sym)));
    if (press && press.modifier == KeyModifier::kNone && !press.key->keypad) return press.key;
  }
  return FindPcKeyByUsage(static_cast<int>(keysym.scancode));
}

// Alt before Ctrl before Shift, as the BIOS reads them; Num Lock turns the
// keypad's digit keys into digits, and Shift turns them back.
KeyModifier ModifierOf(const PcKey& key, std::uint16_t mod) {
  if (mod & KMOD_ALT) return KeyModifier::kAlt;
  if (mod & KMOD_CTRL) return KeyModifier::kCtrl;
  bool shift = (mod & KMOD_SHIFT) != 0;
  if (key.keypad && (mod & KMOD_NUM) && (IsDigitKey(key) || key.id == PcKeyId::kPadPoint))
    shift = !shift;
  return shift ? KeyModifier::kShift : KeyModifier::kNone;
}

}  // namespace

SdlWindow::SdlWindow(TimeSource time, Duration look_interval)
    : sdl_(LoadOrThrow()), time_(std::move(time)), look_interval_(look_interval) {
  if (!time_) time_ = SteadyNow;
  // Signals keep their usual effect, as on the terminal.
  sdl_.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The window's own pixels, sent as they are (X11 shared memory): asking
  // for OpenGL instead would load a GL driver, and a software one starts a
  // thread per core, for a picture that changes a few cells at a time.
  sdl_.SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A program that sits at its menu for hours leaves the screen saver alone.
  sdl_.SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (sdl_.InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(std::string("cannot open a window: ") + sdl_.GetError());
  // With no display reachable SDL falls back on drivers that show nothing; a
  // window nobody sees is no window, unless SDL_VIDEODRIVER asked for one.
  const std::string driver = sdl_.GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") &&
      (asked == nullptr || driver != asked)) {
    sdl_.QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("cannot open a window: no display to show it on (SDL found only " +
                             driver + ")");
  }
  int scale = 1;
  SDL_Rect desktop{};
  if (sdl_.GetDisplayUsableBounds(0, &desktop) == 0) {
    scale = std::clamp(std::min(desktop.w / (kTextPictureWidth + 2 * kOverscanX),
                                desktop.h / (kPictureHeight + 2 * kOverscanY)),
                       1, kLargestOpeningScale);
  }
  window_ = sdl_.CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              scale * (kTextPictureWidth + 2 * kOverscanX),
                              scale * (kPictureHeight + 2 * kOverscanY),
                              SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) {
    std::string error = sdl_.GetError();
    sdl_.QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("cannot open a window: " + error);
  }
  sdl_.SetWindowMinimumSize(window_, kTextPictureWidth, kPictureHeight);
  x_link_ = XWindowLink::For(window_);
  // The window system's own events, for the link to see the window destroyed.
  if (x_link_ != nullptr) sdl_.EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  sdl_.StartTextInput();
}

// SDL's video stays up for the rest of the process. Closing it closes the
// second X connection on which SDL sends its own window wake-up messages; one
// sent just before the window went away makes the server answer BadWindow
// there, and reading that answer at the close ends the process with status 1
// (Xlib's default error handler), so a program ended with Esc would fail at random.
SdlWindow::~SdlWindow() {
  sdl_.DestroyWindow(window_);
}

Duration SdlWindow::Now() const {
  return time_();
}

void SdlWindow::Present(const Screen& screen) {
  if (!shown_) {
    sdl_.ShowWindow(window_);
    shown_ = true;
    damaged_ = true;
  }
  phase_ = WindowPicture::ShownPhase(Now(), focused_);
  Damage(picture_.Update(screen, phase_));
  Draw(false);
}

void SdlWindow::Damage(const std::vector<PictureRect>& rects) {
  changed_.insert(changed_.end(), rects.begin(), rects.end());
}

void SdlWindow::Bell() {
  sdl_.FlashWindow(window_, SDL_FLASH_BRIEFLY);
  // SDL lowers the flash in its event pump a second later; the wait on the
  // socket would otherwise leave it up until the server sends something.
  if (x_link_ != nullptr) pump_at_ = Now() + kFlashPump;
}

// The layout of the picture in the part of the window that shows: the
// largest whole scale at which a 720x400 picture fits, centred.
SdlWindow::Layout SdlWindow::LayoutFor(const ShownArea& area) const {
  Layout layout;
  layout.scale =
      std::max(1, std::min(area.width / kTextPictureWidth, area.height / kPictureHeight));
  layout.left = (area.width - picture_.Width() * layout.scale) / 2;
  layout.top = (area.height - picture_.Height() * layout.scale) / 2;
  return layout;
}

// All of the surface shows, unless the window on the server is smaller: full
// screen asked for with no window manager to make it so leaves the window as
// it was, while SDL takes it for the whole display.
SdlWindow::ShownArea SdlWindow::AreaShown(const SDL_Surface* surface) const {
  ShownArea area{surface->w, surface->h};
  if (x_link_ != nullptr) {
    int width = 0, height = 0;
    x_link_->Size(width, height);
    if (width > 0 && height > 0) {
      area.width = std::min(area.width, width);
      area.height = std::min(area.height, height);
    }
  }
  return area;
}

void SdlWindow::Draw(bool full) {
  if (!shown_) return;
  const BlinkPhase phase = WindowPicture::ShownPhase(Now(), focused_);
  if (phase != phase_) {
    phase_ = phase;
    Damage(picture_.Turn(phase));
  }
  if (!full && !damaged_ && changed_.empty()) return;
  // The picture has moved on: a window that could not take it now is drawn
  // whole the next time.
  SDL_Surface* surface = sdl_.GetWindowSurface(window_);
  if (surface == nullptr || (SDL_MUSTLOCK(surface) && sdl_.LockSurface(surface) != 0)) {
    damaged_ = true;
    changed_.clear();
    return;
  }
  full = full || damaged_ || surface != surface_ || surface->w != surface_width_ ||
         surface->h != surface_height_;
  if (full) area_ = AreaShown(surface);
  const Layout layout = LayoutFor(area_);
  full = full || layout != layout_ || picture_.BorderRgb() != border_rgb_ ||
         picture_.Width() != picture_width_;
  std::vector<SDL_Rect> rects;
  if (full) {
    sdl_.FillRect(surface, nullptr, Mapped(surface, picture_.BorderRgb()));
    Blit(surface, layout, {0, 0, picture_.Width(), picture_.Height()});
  } else {
    for (const PictureRect& rect : changed_) {
      Blit(surface, layout, rect);
      rects.push_back({layout.left + rect.x * layout.scale, layout.top + rect.y * layout.scale,
                       rect.width * layout.scale, rect.height * layout.scale});
    }
  }
  if (SDL_MUSTLOCK(surface)) sdl_.UnlockSurface(surface);
  changed_.clear();
  if (full) {
    sdl_.UpdateWindowSurface(window_);
  } else {
    const int count = static_cast<int>(rects.size());
    if (x_link_ == nullptr || !x_link_->Put(surface, rects.data(), count))
      sdl_.UpdateWindowSurfaceRects(window_, rects.data(), count);
  }
  surface_ = surface;
  surface_width_ = surface->w;
  surface_height_ = surface->h;
  layout_ = layout;
  border_rgb_ = picture_.BorderRgb();
  picture_width_ = picture_.Width();
  damaged_ = false;
  ++frames_drawn_;
}

void SdlWindow::HoldPicture() {
  keys_.clear();
  try {
    while (ReadKey(kForever).empty()) {
    }
  } catch (const WindowClosed&) {
  }
}

std::uint32_t SdlWindow::Mapped(SDL_Surface* surface, std::uint32_t rgb) {
  if (rgb != map_rgb_ || surface->format != map_format_) {
    map_rgb_ = rgb;
    map_format_ = surface->format;
    map_pixel_ = sdl_.MapRGB(surface->format, static_cast<std::uint8_t>(rgb >> 16),
                             static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb));
  }
  return map_pixel_;
}

// Each picture pixel becomes a scale x scale block; what falls outside the
// surface (a window made smaller than the picture) is left out.
void SdlWindow::Blit(SDL_Surface* surface, const Layout& layout, const PictureRect& rect) {
  const SDL_PixelFormat* format = surface->format;
  if (format->BytesPerPixel == 4 && format->Rmask == 0xFF0000 && format->Gmask == 0xFF00 &&
      format->Bmask == 0xFF) {
    BlitRgb32(surface, layout, rect);
    return;
  }
  const int bytes = surface->format->BytesPerPixel;
  const std::uint32_t* source = picture_.Pixels().data();
  auto* base = static_cast<std::uint8_t*>(surface->pixels);
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    for (int dy = 0; dy < layout.scale; ++dy) {
      const int out_y = layout.top + y * layout.scale + dy;
      if (out_y < 0 || out_y >= surface->h) continue;
      std::uint8_t* line = base + static_cast<std::ptrdiff_t>(out_y) * surface->pitch;
      for (int x = rect.x; x < rect.x + rect.width; ++x) {
        const std::uint32_t pixel =
            Mapped(surface, source[static_cast<std::size_t>(y) * picture_.Width() + x]);
        for (int dx = 0; dx < layout.scale; ++dx) {
          const int out_x = layout.left + x * layout.scale + dx;
          if (out_x < 0 || out_x >= surface->w) continue;
          std::memcpy(line + static_cast<std::ptrdiff_t>(out_x) * bytes, &pixel,
                      static_cast<std::size_t>(bytes));
        }
      }
    }
  }
}

// The common case: pixels are 0xRRGGBB already, with alpha (if any) on top.
void SdlWindow::BlitRgb32(SDL_Surface* surface, const Layout& layout, const PictureRect& rect) {
  const std::uint32_t alpha = surface->format->Amask;
  const std::uint32_t* source = picture_.Pixels().data();
  // The rect's columns that fall inside the surface, in picture pixels.
  const int first = std::max(rect.x, (-layout.left + layout.scale - 1) / layout.scale);
  const int last = std::min(rect.x + rect.width, (surface->w - layout.left) / layout.scale) - 1;
  if (first > last) return;
  auto* base = static_cast<std::uint8_t*>(surface->pixels);
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    const std::uint32_t* in = source + static_cast<std::size_t>(y) * picture_.Width();
    for (int dy = 0; dy < layout.scale; ++dy) {
      const int out_y = layout.top + y * layout.scale + dy;
      if (out_y < 0 || out_y >= surface->h) continue;
      auto* out = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(out_y) *
                                                              surface->pitch) +
                  static_cast<std::ptrdiff_t>(layout.left + first * layout.scale);
      for (int x = first; x <= last; ++x) {
        const std::uint32_t pixel = in[x] | alpha;
        for (int dx = 0; dx < layout.scale; ++dx) *out++ = pixel;
      }
    }
  }
}

std::vector<std::uint32_t> SdlWindow::ReadPixels(int& width, int& height) const {
  width = height = 0;
  SDL_Surface* surface = sdl_.GetWindowSurface(window_);
  if (surface == nullptr) return {};
  width = surface->w;
  height = surface->h;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  const SDL_PixelFormat* format = surface->format;
  const auto* base = static_cast<const std::uint8_t*>(surface->pixels);
  auto channel = [](std::uint32_t value, std::uint32_t mask, std::uint8_t shift,
                    std::uint8_t loss) {
    return static_cast<std::uint32_t>(((value & mask) >> shift) << loss) & 0xFF;
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint32_t value = 0;
      std::memcpy(&value,
                  base + static_cast<std::ptrdiff_t>(y) * surface->pitch +
                      static_cast<std::ptrdiff_t>(x) * format->BytesPerPixel,
                  format->BytesPerPixel);
      pixels[static_cast<std::size_t>(y) * width + x] =
          (channel(value, format->Rmask, format->Rshift, format->Rloss) << 16) |
          (channel(value, format->Gmask, format->Gshift, format->Gloss) << 8) |
          channel(value, format->Bmask, format->Bshift, format->Bloss);
    }
  }
  return pixels;
}

// Each pass takes the events already queued, draws a turn of the blink
// timers, then waits in SDL (which reads the display's events) until the
// deadline or the next turn; a poll looks at the display once.
std::string SdlWindow::ReadKeyOr(const WaitSource& also) {
  constexpr Duration kLookEvery = std::chrono::milliseconds(5);
  while (true) {
    std::string key = ReadKey(kLookEvery);
    if (!key.empty()) return key;
    std::vector<pollfd> handles;
    for (int handle : also.Handles()) handles.push_back({handle, POLLIN, 0});
    for (int handle : also.WriteHandles()) handles.push_back({handle, POLLOUT, 0});
    if (poll(handles.data(), handles.size(), 0) != 0) return {};
  }
}

std::string SdlWindow::ReadKey(Duration timeout) {
  if (timeout != Duration::zero()) {
    quiet_until_ = {};  // a wait asks, and so does the look after it
    return Take(timeout);
  }
  if (keys_.empty() && !alt_gr_ && Now() < quiet_until_) return {};
  std::string key = Take(timeout);
  if (key.empty()) quiet_until_ = Now() + look_interval_;
  return key;
}

std::string SdlWindow::Take(Duration timeout) {
  const bool forever = timeout < Duration::zero();
  const Duration deadline = forever ? Duration::max() : Now() + timeout;
  for (bool first = true;; first = false) {
    SDL_Event event;
    while (keys_.empty() &&
           sdl_.PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
      Handle(event);
    // A right Alt press with no text after it (the text comes in the same batch).
    if (keys_.empty() && alt_gr_) {
      keys_.push_back(alt_gr_->alt_text);
      alt_gr_.reset();
    }
    if (!keys_.empty()) {
      std::string key = std::move(keys_.front());
      keys_.pop_front();
      return key;
    }
    Draw(false);
    const Duration now = Now();
    if (!forever && !first && now >= deadline) return {};
    WaitForEvents(deadline, now);
  }
}

void SdlWindow::WaitForEvents(Duration deadline, Duration now) {
  Duration wake = deadline;
  // A minimised window shows no blinking; it is drawn whole when restored.
  const bool seen = (sdl_.GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) == 0;
  const std::optional<Duration> turn = picture_.NextTurn(now, focused_);
  if (seen && turn) wake = std::min(wake, *turn);
  if (pump_at_) wake = std::min(wake, *pump_at_);
  const int wait = wake == Duration::max() ? -1 : WaitMilliseconds(wake - now);
  if (x_link_ == nullptr) {
    SDL_Event event;
    if (sdl_.WaitEventTimeout(&event, wait) == 1) Handle(event);
    return;
  }
  const bool sent =
      sdl_.HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE || x_link_->Wait(wait);
  const bool pump_due = pump_at_ && Now() >= *pump_at_;
  if (pump_due) pump_at_.reset();
  if (sent || pump_due) sdl_.PumpEvents();
}

void SdlWindow::Handle(const SDL_Event& event) {
  // The window system's own events come between the others, and say nothing
  // of keys: destroyed by another client, the window ends the program as
  // when it is closed.
  if (event.type == SDL_SYSWMEVENT) {
    if (x_link_ == nullptr || event.syswm.msg == nullptr) return;
    x_link_->Take(*event.syswm.msg);
    if (x_link_->Gone()) throw WindowClosed{};
    return;
  }
  if (alt_gr_ && TookAsAltGrText(event)) return;
  switch (event.type) {
    case SDL_QUIT:
      throw WindowClosed{};
    case SDL_WINDOWEVENT:
      WindowEvent(event.window.event);
      break;
    case SDL_KEYDOWN:
      swallow_text_ = false;
      KeyDown(event.key);
      return;
    case SDL_KEYUP:
      KeyUp(event.key);
      break;
    case SDL_TEXTINPUT:
      if (!swallow_text_) TextInput(event.text.text);
      break;
    default:
      break;
  }
  swallow_text_ = false;  // only the event right after the key press is its text
}

bool SdlWindow::TookAsAltGrText(const SDL_Event& event) {
  const AltGrPress press = *alt_gr_;
  alt_gr_.reset();
  if (event.type != SDL_TEXTINPUT) {
    keys_.push_back(press.alt_text);
    return false;
  }
  // The layout's own letter for the key is no AltGr character: Alt it is.
  const std::string typed = Utf8ToCp437(event.text.text);
  const bool own = typed.size() == 1 &&
                   (typed[0] == static_cast<char>(press.key->Code(KeyModifier::kNone).character) ||
                    typed[0] == static_cast<char>(press.key->Code(KeyModifier::kShift).character));
  if (own) {
    keys_.push_back(press.alt_text);
  } else {
    TextInput(event.text.text);
  }
  return true;
}

void SdlWindow::WindowEvent(std::uint8_t what) {
  if (what == SDL_WINDOWEVENT_CLOSE) throw WindowClosed{};
  if (what == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
  if (what == SDL_WINDOWEVENT_FOCUS_LOST) focused_ = false;
  if (what == SDL_WINDOWEVENT_EXPOSED || what == SDL_WINDOWEVENT_SIZE_CHANGED ||
      what == SDL_WINDOWEVENT_RESTORED) {
    damaged_ = true;
    Draw(true);
  }
}

void SdlWindow::KeyDown(const SDL_KeyboardEvent& key) {
  const std::uint16_t mod = key.keysym.mod;
  if (key.keysym.scancode == SDL_SCANCODE_RETURN && (mod & KMOD_ALT)) {
    if (key.repeat == 0) ToggleFullScreen();
    swallow_text_ = true;
    return;
  }
  const PcKey* pc_key = KeyOf(key.keysym);
  if (pc_key == nullptr) return;
  const KeyModifier modifier = ModifierOf(*pc_key, mod);
  // Alt with the keypad's digits types a character code, given when Alt is let go.
  if (modifier == KeyModifier::kAlt && pc_key->keypad && IsDigitKey(*pc_key)) {
    const int digit = pc_key->Code(KeyModifier::kShift).character - '0';
    alt_code_ = (alt_code_.value_or(0) * 10 + digit) % 256;
    swallow_text_ = true;
    return;
  }
  const KeyCode& code = pc_key->Code(modifier);
  if (!code.given) return;
  // The right Alt is AltGr on many layouts: the text it types, if any, decides.
  const std::uint8_t plain = pc_key->Code(KeyModifier::kNone).character;
  if (modifier == KeyModifier::kAlt && (mod & KMOD_RALT) && !(mod & KMOD_LALT) && plain >= 32 &&
      plain < 127) {
    alt_gr_ = AltGrPress{code.Text(), pc_key};
    return;
  }
  const bool printable = code.character >= 32 && code.character != 127;
  // Printable characters come as the text the layout makes of the press.
  if (printable && (modifier == KeyModifier::kNone || modifier == KeyModifier::kShift)) return;
  keys_.push_back(code.Text());
  swallow_text_ = true;
}

void SdlWindow::KeyUp(const SDL_KeyboardEvent& key) {
  const SDL_Keycode sym = key.keysym.sym;
  if ((sym == SDLK_LALT || sym == SDLK_RALT) && alt_code_) {
    if (*alt_code_ != 0) keys_.push_back(std::string(1, static_cast<char>(*alt_code_)));
    alt_code_.reset();
  }
}

void SdlWindow::TextInput(const char* text) {
  for (char code : Utf8ToCp437(text)) keys_.push_back(std::string(1, code));
}

void SdlWindow::ToggleFullScreen() {
  const bool full = (sdl_.GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  sdl_.SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  damaged_ = true;
}

std::unique_ptr<ConsoleWindow> OpenConsoleWindow() {
  return std::make_unique<SdlWindow>();
}

}  // namespace vk
