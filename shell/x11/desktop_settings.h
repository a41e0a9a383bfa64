// What the desktop publishes for its programs: the XSETTINGS integers (double-click time and
// distance, scale, dots per inch) and the resource database's Xft.dpi. Both are read once, before
// the window is made, since its size depends on them.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "shell/x11/x11_atoms.h"

struct DesktopSettings {
  std::map<std::string, std::int32_t> xsettings;  // empty where no settings manager runs
  std::optional<double> resource_dpi;
};

// Asks for the root window's resource database, so that the answer comes with others.
xcb_get_property_cookie_t RequestResources(xcb_connection_t* connection,
                                           const xcb_screen_t& screen);

// Reads the settings; what is missing or malformed is left out.
DesktopSettings ReceiveDesktopSettings(xcb_connection_t* connection, const X11Atoms& atoms,
                                       xcb_get_property_cookie_t resources);
