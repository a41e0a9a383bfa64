// The atoms the X11 window uses, interned together in one round trip.
#pragma once

#include <xcb/xcb.h>

#include <array>

struct X11Atoms {
  xcb_atom_t wm_protocols;
  xcb_atom_t wm_delete_window;
  xcb_atom_t net_wm_ping;
  xcb_atom_t net_wm_name;
  xcb_atom_t utf8_string;
  xcb_atom_t net_wm_pid;
  xcb_atom_t net_wm_icon;
  xcb_atom_t net_startup_id;
  xcb_atom_t net_startup_info_begin;
  xcb_atom_t net_startup_info;
  xcb_atom_t xsettings_selection;  // _XSETTINGS_S<screen>
  xcb_atom_t xsettings_settings;
  xcb_atom_t manager;  // a selection's new owner says so
};

using X11AtomRequests = std::array<xcb_intern_atom_cookie_t, 13>;

// Sends the requests; other work can go on while the server answers them.
X11AtomRequests RequestAtoms(xcb_connection_t* connection, int screen_number);

// Collects the answers; an atom the server could not intern is XCB_ATOM_NONE.
X11Atoms ReceiveAtoms(xcb_connection_t* connection, const X11AtomRequests& requests);
