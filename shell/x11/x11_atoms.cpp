// Interning the window's atoms: every request goes out before the first reply is read.
#include "shell/x11/x11_atoms.h"

#include <array>
#include <string>
#include <utility>

#include "shell/x11/x11_reply.h"

X11Atoms InternAtoms(xcb_connection_t* connection, int screen_number) {
  X11Atoms atoms{};
  const std::string xsettings = "_XSETTINGS_S" + std::to_string(screen_number);
  const std::array<std::pair<xcb_atom_t X11Atoms::*, std::string>, 12> names{{
      {&X11Atoms::wm_protocols, "WM_PROTOCOLS"},
      {&X11Atoms::wm_delete_window, "WM_DELETE_WINDOW"},
      {&X11Atoms::net_wm_ping, "_NET_WM_PING"},
      {&X11Atoms::net_wm_name, "_NET_WM_NAME"},
      {&X11Atoms::utf8_string, "UTF8_STRING"},
      {&X11Atoms::net_wm_pid, "_NET_WM_PID"},
      {&X11Atoms::net_wm_icon, "_NET_WM_ICON"},
      {&X11Atoms::net_startup_id, "_NET_STARTUP_ID"},
      {&X11Atoms::net_startup_info_begin, "_NET_STARTUP_INFO_BEGIN"},
      {&X11Atoms::net_startup_info, "_NET_STARTUP_INFO"},
      {&X11Atoms::xsettings_selection, xsettings},
      {&X11Atoms::xsettings_settings, "_XSETTINGS_SETTINGS"},
  }};
  std::array<xcb_intern_atom_cookie_t, names.size()> cookies{};
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i].second;
    cookies[i] =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    XcbOwned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookies[i], nullptr));
    atoms.*names[i].first = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  }
  return atoms;
}
