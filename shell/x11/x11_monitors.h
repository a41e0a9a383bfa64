// Where the window is created: centred on the monitor that holds the pointer (RandR 1.5
// monitors; the whole screen where the server has none to tell). Only where no window manager
// runs is this where it appears; a window manager places it as its user set it to.
#pragma once

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <optional>

#include "shell/box.h"

struct X11MonitorRequests {
  xcb_query_pointer_cookie_t pointer;
  std::optional<xcb_randr_query_version_cookie_t> version;
  std::optional<xcb_randr_get_monitors_cookie_t> monitors;
};

// Sends the questions (after the RandR extension's presence, asked for earlier, is known); other
// work can go on while the server answers them.
X11MonitorRequests RequestMonitors(xcb_connection_t* connection, const xcb_screen_t& screen);

// The window's place, for a window of width × height, in root-window coordinates.
Box ReceiveWindowPlace(xcb_connection_t* connection, const xcb_screen_t& screen,
                       const X11MonitorRequests& requests, int width, int height);
