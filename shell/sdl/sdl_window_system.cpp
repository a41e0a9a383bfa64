// The SDL window: creation, drawing, event routing and the wait between ticks.
#include "shell/sdl/sdl_window_system.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>
#include <sys/prctl.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "shell/character_codes.h"
#include "shell/picture_area.h"
#include "shell/platform_error.h"
#include "shell/qov.h"
#include "shell/sunken_edge.h"
#include "shell/wait_time.h"
#include "shell/window_title.h"

namespace {

constexpr int kBytesPerPixel = 4;

[[noreturn]] void Fail(const std::string& what) {
  throw PlatformError(what + ": " + SDL_GetError());
}

std::string EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The viewer opens this window only where the user names an SDL driver or only Wayland is offered
// (see ChooseBackend). Without a named driver SDL would try others that print their own complaints
// or play on with no visible window, so it is told to take Wayland.
void ChooseVideoDriver() {
  if (EnvOrEmpty("SDL_VIDEODRIVER").empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
}

// Every command is a plain ASCII character, which needs no composing, so the X input method can
// do without the locale's compose table: parsing it took a quarter of the start-up (about 7 ms).
// A table the user chose stays.
void SkipComposeTable() {
  setenv("XCOMPOSEFILE", "/dev/null", 0);
}

// A looping animation must never keep the screen from blanking or locking, and nothing of SDL's
// defaults ("My SDL application") may speak for the viewer.
void LeaveTheScreenSaverAlone() {
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_APP_NAME, "qov");
}

// Without a session bus, SDL's D-Bus library would start one of its own (dbus-launch), which
// outlives the viewer. An address that names no bus keeps it from trying; a session that has a
// bus keeps its own address.
void StartNoSessionBus() {
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

void InitVideo() {
  ChooseVideoDriver();
  SkipComposeTable();
  LeaveTheScreenSaverAlone();
  StartNoSessionBus();
  // The software renderer without framebuffer acceleration keeps everything on this thread.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    const std::string display = EnvOrEmpty("DISPLAY");
    Fail("cannot open display '" + (display.empty() ? EnvOrEmpty("WAYLAND_DISPLAY") : display) +
         "'");
  }
}

// Without this handler Xlib would print its own complaint when the X server goes away.
[[noreturn]] int OnDisplayLost(Display*) {
  std::fputs("qov: lost the connection to the display\n", stderr);
  std::_Exit(1);
}

// The X connection's descriptor, so the wait can sleep until something arrives on it.
int DisplayDescriptor(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return -1;
  return ConnectionNumber(info.info.x11.display);
}

// The client area with the picture area's edge drawn and the picture's place black.
std::vector<std::uint32_t> BlankClientArea() {
  std::vector<std::uint32_t> pixels(std::size_t{kClientWidth} * kClientHeight, 0);
  for (int y = 0; y < kClientHeight; ++y) {
    for (int x = 0; x < kClientWidth; ++x) {
      if (auto color = SunkenEdgeColor(x, y, kClientWidth, kPictureAreaHeight)) {
        pixels[static_cast<std::size_t>(y * kClientWidth + x)] = *color;
      }
    }
  }
  return pixels;
}

// Button and shift states in the classic bit layout: 1 primary, 2 secondary, 4 middle;
// 1 Shift, 2 Ctrl, 4 Alt.
int ButtonState(Uint32 sdl_buttons) {
  return (sdl_buttons & SDL_BUTTON_LMASK ? 1 : 0) | (sdl_buttons & SDL_BUTTON_RMASK ? 2 : 0) |
         (sdl_buttons & SDL_BUTTON_MMASK ? 4 : 0);
}

int ShiftState() {
  const SDL_Keymod mods = SDL_GetModState();
  return (mods & KMOD_SHIFT ? 1 : 0) | (mods & KMOD_CTRL ? 2 : 0) | (mods & KMOD_ALT ? 4 : 0);
}

}  // namespace

SdlWindowSystem::SdlWindowSystem() {
  InitVideo();
  const std::string driver = SDL_GetCurrentVideoDriver();
  if ((driver == "offscreen" || driver == "dummy") && EnvOrEmpty("SDL_VIDEODRIVER") != driver) {
    SDL_Quit();
    throw PlatformError("no display: SDL found only its '" + driver + "' driver");
  }
  window_ =
      SDL_CreateWindow(std::string(kWindowTitle).c_str(), SDL_WINDOWPOS_CENTERED,
                       SDL_WINDOWPOS_CENTERED, kClientWidth, kClientHeight, SDL_WINDOW_HIDDEN);
  if (!window_) Fail("cannot create the window");
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) Fail("cannot create the renderer");
  // The frames' own pixels, 0xXXRRGGBB.
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC,
                               kClientWidth, kClientHeight);
  if (!texture_) Fail("cannot create the picture texture");
  const auto blank = BlankClientArea();
  if (SDL_UpdateTexture(texture_, nullptr, blank.data(), kClientWidth * kBytesPerPixel) != 0) {
    Fail("cannot draw the picture area");
  }
  display_fd_ = DisplayDescriptor(window_);
  if (display_fd_ >= 0) XSetIOErrorHandler(OnDisplayLost);
  // Wake as close to each deadline as the kernel allows (the default slack is 50 µs).
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  SDL_StartTextInput();
}

SdlWindowSystem::~SdlWindowSystem() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

void SdlWindowSystem::ShowWindow() {
  // SDL returns once the window manager has mapped the window.
  SDL_ShowWindow(window_);
}

void SdlWindowSystem::Present(const Picture& picture) {
  // Frames never change, so a stopped animation costs no drawing at all.
  if (&picture == shown_) return;
  shown_ = &picture;
  // The whole frame each time: the base, then the picture's own box over it.
  if (picture.base) UpdatePictureArea(*picture.base);
  UpdatePictureArea(picture);
  Repaint();
}

void SdlWindowSystem::UpdatePictureArea(const Picture& picture) {
  if (picture.box.empty()) return;
  const SDL_Rect place{kBorderWidth + picture.box.left, kBorderWidth + picture.box.top,
                       picture.box.width, picture.box.height};
  if (SDL_UpdateTexture(texture_, &place, picture.pixels.data(),
                        picture.box.width * kBytesPerPixel) != 0) {
    Fail("cannot show a frame");
  }
}

void SdlWindowSystem::Repaint() {
  if (SDL_RenderCopy(renderer_, texture_, nullptr, nullptr) != 0) Fail("cannot draw a frame");
  SDL_RenderPresent(renderer_);
}

void SdlWindowSystem::DispatchPending(QOV& window) {
  SDL_PumpEvents();
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
    Dispatch(event, window);
  }
}

void SdlWindowSystem::Dispatch(const SDL_Event& event, QOV& window) {
  switch (event.type) {
    case SDL_QUIT:  // the close command, SIGINT or SIGTERM
      window.EndProgram();
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED) Repaint();
      break;
    case SDL_KEYDOWN:  // Escape types no text
      if (event.key.keysym.sym == SDLK_ESCAPE) window.OnKeyPress(27);
      break;
    case SDL_TEXTINPUT:
      for (unsigned char code : CharacterCodes(event.text.text)) window.OnKeyPress(code);
      break;
    case SDL_MOUSEMOTION: {
      const int px = event.motion.x - kBorderWidth;
      const int py = event.motion.y - kBorderWidth;
      // While a button is held the pointer is captured and reports positions anywhere.
      if (IsOverPicture(px, py) || event.motion.state != 0) {
        const PictureUnits units = ToPictureUnits(px, py);
        window.OnPointerMove(ButtonState(event.motion.state), ShiftState(), units.X, units.Y);
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.button != SDL_BUTTON_LEFT) break;
      const bool over = IsOverPicture(event.button.x - kBorderWidth, event.button.y - kBorderWidth);
      const ClickAction action = event.type == SDL_MOUSEBUTTONDOWN
                                     ? click_tracker_.Press(event.button.clicks, over)
                                     : click_tracker_.Release(event.button.clicks, over);
      if (action == ClickAction::DoubleClick) window.OnDoubleClick();
      if (action == ClickAction::Click) window.OnClick();
      break;
    }
    default:
      break;
  }
}

WindowSystem::Clock::time_point SdlWindowSystem::Now() {
  return Clock::now();
}

// Sleeps on the display connection so that SDL reads (and stamps) events as they arrive, which
// keeps its click counting true and the window answering the window manager; nothing is
// dispatched here.
void SdlWindowSystem::WaitUntil(Clock::time_point deadline) {
  for (;;) {
    SDL_PumpEvents();
    const auto now = Clock::now();
    if (now >= deadline) return;
    const timespec timeout = ToTimespec(deadline - now);
    if (display_fd_ >= 0) {
      pollfd display{display_fd_, POLLIN, 0};
      ppoll(&display, 1, &timeout, nullptr);
    } else {
      clock_nanosleep(CLOCK_MONOTONIC, 0, &timeout, nullptr);
    }
  }
}

void SdlWindowSystem::End() {
  // The exit closes the X connection, and with it the server takes the window away at once;
  // tearing SDL down first would only make quitting slower.
  std::_Exit(0);
}
