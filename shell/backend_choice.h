// Which windowing backend serves the viewer, chosen from the environment alone.
#pragma once

#include <string>

enum class Backend { X11, Wayland };

// The variables that decide it; an unset variable is empty.
struct DisplayEnvironment {
  std::string display;          // DISPLAY
  std::string wayland_display;  // WAYLAND_DISPLAY

  static DisplayEnvironment OfThisProcess();
};

// The X11 window wherever an X display is offered, the Wayland window where only Wayland is.
// Throws PlatformError when there is no display at all.
Backend ChooseBackend(const DisplayEnvironment& environment);
