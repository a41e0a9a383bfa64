// Which windowing backend serves the viewer, chosen from the environment alone.
#pragma once

#include <string>

enum class Backend { X11, Sdl };

// The variables that decide it; an unset variable is empty.
struct DisplayEnvironment {
  std::string display;          // DISPLAY
  std::string wayland_display;  // WAYLAND_DISPLAY
  std::string sdl_videodriver;  // SDL_VIDEODRIVER

  static DisplayEnvironment OfThisProcess();
};

// The native X11 window wherever an X display is offered; SDL where the user names an SDL driver
// or only Wayland is offered. Throws PlatformError when there is no display at all.
Backend ChooseBackend(const DisplayEnvironment& environment);
