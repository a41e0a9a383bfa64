// The monitors and the pointer, asked of the X server at start.
#include "shell/x11/x11_monitors.h"

#include <cstdlib>
#include <vector>

#include "shell/x11/window_place.h"
#include "shell/x11/x11_reply.h"

namespace {

// The server's monitors, the primary one first; none where it has no monitors to tell.
std::vector<Box> MonitorsIn(const xcb_randr_get_monitors_reply_t& reply) {
  std::vector<Box> monitors;
  for (auto it = xcb_randr_get_monitors_monitors_iterator(&reply); it.rem > 0;
       xcb_randr_monitor_info_next(&it)) {
    const xcb_randr_monitor_info_t& monitor = *it.data;
    const Box box{monitor.x, monitor.y, monitor.width, monitor.height};
    if (box.empty()) continue;
    monitors.insert(monitor.primary ? monitors.begin() : monitors.end(), box);
  }
  return monitors;
}

}  // namespace

X11MonitorRequests RequestMonitors(xcb_connection_t* connection, const xcb_screen_t& screen) {
  X11MonitorRequests requests{xcb_query_pointer(connection, screen.root), {}, {}};
  const xcb_query_extension_reply_t* randr = xcb_get_extension_data(connection, &xcb_randr_id);
  if (randr && randr->present) {
    // The version goes first, as RandR asks of its clients; the monitors' answer is used only
    // where the version says the server knows them (1.5), and is an error elsewhere.
    requests.version = xcb_randr_query_version(connection, 1, 5);
    requests.monitors = xcb_randr_get_monitors(connection, screen.root, /*get_active=*/1);
  }
  return requests;
}

Box ReceiveWindowPlace(xcb_connection_t* connection, const xcb_screen_t& screen,
                       const X11MonitorRequests& requests, int width, int height) {
  XcbOwned<xcb_query_pointer_reply_t> pointer(
      xcb_query_pointer_reply(connection, requests.pointer, nullptr));
  std::vector<Box> monitors;
  if (requests.version) {
    XcbOwned<xcb_randr_query_version_reply_t> version(
        xcb_randr_query_version_reply(connection, *requests.version, nullptr));
    xcb_generic_error_t* error = nullptr;
    XcbOwned<xcb_randr_get_monitors_reply_t> reply(
        xcb_randr_get_monitors_reply(connection, *requests.monitors, &error));
    std::free(error);
    const bool knows_monitors =
        version && (version->major_version > 1 ||
                    (version->major_version == 1 && version->minor_version >= 5));
    if (knows_monitors && reply) monitors = MonitorsIn(*reply);
  }
  // The pointer on another screen of the display counts as on none of these monitors.
  const bool pointer_here = pointer && pointer->same_screen;
  return CentredPlace(monitors, {0, 0, screen.width_in_pixels, screen.height_in_pixels},
                      pointer_here ? pointer->root_x : -1, pointer_here ? pointer->root_y : -1,
                      width, height);
}
