// What the desktop publishes for its programs: the XSETTINGS integers (double-click time and
// distance, scale, dots per inch) and the resource database's Xft.dpi. Both are read before the
// window is made, since its size depends on them, and again whenever they change.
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
  xcb_window_t xsettings_owner = XCB_NONE;  // the settings manager's window, which holds them
};

// Asks for the root window's resource database, so that the answer comes with others.
xcb_get_property_cookie_t RequestResources(xcb_connection_t* connection,
                                           const xcb_screen_t& screen);

// Reads the settings; what is missing or malformed is left out.
DesktopSettings ReceiveDesktopSettings(xcb_connection_t* connection, const X11Atoms& atoms,
                                       xcb_get_property_cookie_t resources);

// Reads the settings now: three round trips.
DesktopSettings ReadDesktopSettings(xcb_connection_t* connection, const X11Atoms& atoms,
                                    const xcb_screen_t& screen);

// Asks to hear when the settings change: the root's resource database, the settings of the
// manager's window `owner` (if any), a manager coming or going. Read them again after this, so
// that a change made just before it is not missed.
void WatchDesktopSettings(xcb_connection_t* connection, const xcb_screen_t& screen,
                          xcb_window_t owner);

// Whether the event tells of a change to the settings last read as `settings`.
bool ChangesDesktopSettings(const xcb_generic_event_t& event, const X11Atoms& atoms,
                            const xcb_screen_t& screen, const DesktopSettings& settings);
