// Interning the window's atoms: every request goes out before the first answer is read.
#include "shell/x11/x11_atoms.h"

#include <string>
#include <utility>

#include "shell/x11/x11_reply.h"

namespace {

using AtomField = xcb_atom_t X11Atoms::*;

// The fields in the order of the requests; _XSETTINGS_S<screen> takes the screen's number.
constexpr std::array<std::pair<AtomField, const char*>, std::tuple_size_v<X11AtomRequests>> kAtoms{{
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
    {&X11Atoms::xsettings_selection, "_XSETTINGS_S"},
    {&X11Atoms::xsettings_settings, "_XSETTINGS_SETTINGS"},
    {&X11Atoms::manager, "MANAGER"},
}};

}  // namespace

// Every intern request goes out here without waiting for a reply. For screen 0 the selection is
// named _XSETTINGS_S0.
X11AtomRequests RequestAtoms(xcb_connection_t* connection, int screen_number) {
  X11AtomRequests requests{};
  for (std::size_t i = 0; i < kAtoms.size(); ++i) {
    std::string name = kAtoms[i].second;
    if (kAtoms[i].first == &X11Atoms::xsettings_selection) name += std::to_string(screen_number);
    // Only-if-exists is 0, so the server creates any atom it does not have yet.
    requests[i] =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
  }
  return requests;
}

// Replies are read in the order of the requests. Each reply waits only for its own answer, which
// the earlier requests have usually brought already.
X11Atoms ReceiveAtoms(xcb_connection_t* connection, const X11AtomRequests& requests) {
  X11Atoms atoms{};
  for (std::size_t i = 0; i < kAtoms.size(); ++i) {
    XcbOwned<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, requests[i], nullptr));
    // The pointer-to-member from kAtoms picks the field to fill. A failed request leaves that atom
    // XCB_ATOM_NONE rather than stopping the others.
    atoms.*kAtoms[i].first = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  }
  return atoms;
}
