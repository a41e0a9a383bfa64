// Which windowing backends may serve the viewer, in the order they are tried, chosen from the
// environment alone.
#pragma once

#include <string>
#include <vector>

enum class Backend { X11, Wayland };

// The variables that decide it; an unset variable is empty.
struct DisplayEnvironment {
  std::string display;          // DISPLAY
  std::string wayland_display;  // WAYLAND_DISPLAY

  static DisplayEnvironment OfThisProcess();
};

// The Wayland window wherever a Wayland display is named, then the X11 window wherever an X
// display is: the second is tried when the first cannot be had. Throws PlatformError when
// neither is named.
std::vector<Backend> BackendOrder(const DisplayEnvironment& environment);
