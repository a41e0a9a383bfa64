// The reference for pictures on screen: an X client that draws at every word of a refresh and
// does nothing else. It shows what the X server and the machine allow any program: a refresh it
// leaves without a new picture is one the server did not give a client time for.
#include <xcb/present.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "shell/x11/x11_reply.h"

namespace {

// The size of qov's window, and about the area its frames change by from one to the next.
constexpr std::uint16_t kWidth = 520, kHeight = 392;
constexpr std::uint16_t kBoxWidth = 270, kBoxHeight = 200;

using Event = XcbOwned<xcb_generic_event_t>;

struct Window {
  xcb_window_t id;
  xcb_gcontext_t pen;
  std::uint32_t refresh_events;
};

Window OpenWindow(xcb_connection_t* connection) {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  Window window{xcb_generate_id(connection), xcb_generate_id(connection),
                xcb_generate_id(connection)};
  const std::uint32_t background = screen->black_pixel;
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window.id, screen->root, 0, 0, kWidth,
                    kHeight, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                    XCB_CW_BACK_PIXEL, &background);
  constexpr std::string_view kTitle = "every refresh";
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window.id, XCB_ATOM_WM_NAME,
                      XCB_ATOM_STRING, 8, kTitle.size(), kTitle.data());
  xcb_create_gc(connection, window.pen, window.id, 0, nullptr);
  std::free(xcb_present_query_version_reply(connection, xcb_present_query_version(connection, 1, 0),
                                            nullptr));
  xcb_present_select_input(connection, window.refresh_events, window.id,
                           XCB_PRESENT_EVENT_MASK_COMPLETE_NOTIFY);
  xcb_map_window(connection, window.id);
  return window;
}

// The highest refresh counter among the words read now; 0 where none is a word of a refresh.
std::uint64_t ReadRefreshWords(xcb_connection_t* connection, Event first,
                               std::uint8_t present_opcode) {
  std::uint64_t latest = 0;
  for (Event event = std::move(first); event; event = Event(xcb_poll_for_event(connection))) {
    if ((event->response_type & 0x7F) != XCB_GE_GENERIC) continue;
    const auto& complete =
        *reinterpret_cast<const xcb_present_complete_notify_event_t*>(event.get());
    if (complete.extension == present_opcode &&
        complete.event_type == XCB_PRESENT_COMPLETE_NOTIFY) {
      latest = std::max<std::uint64_t>(latest, complete.msc);
    }
  }
  return latest;
}

}  // namespace

int main() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const xcb_query_extension_reply_t* present =
      xcb_connection_has_error(connection) ? nullptr
                                           : xcb_get_extension_data(connection, &xcb_present_id);
  if (!present || !present->present) {
    std::fputs("every_refresh_client: no display with the Present extension\n", stderr);
    return 1;
  }
  const Window window = OpenWindow(connection);
  xcb_present_notify_msc(connection, window.id, 0, 0, 0, 0);  // answered at once
  xcb_flush(connection);
  std::uint64_t asked_through = 0;
  for (std::uint32_t drawing = 0;; ++drawing) {
    Event first(xcb_wait_for_event(connection));
    if (!first) return 1;  // the server went away
    const std::uint64_t refresh =
        ReadRefreshWords(connection, std::move(first), present->major_opcode);
    if (refresh == 0) continue;
    // Two colours in turn, the box moved a pixel each time: every drawing changes the window.
    const std::uint32_t colour = drawing % 2 ? 0xC04020 : 0x2040C0;
    xcb_change_gc(connection, window.pen, XCB_GC_FOREGROUND, &colour);
    const xcb_rectangle_t box{static_cast<std::int16_t>(drawing % 64), 0, kBoxWidth, kBoxHeight};
    xcb_poly_fill_rectangle(connection, window.id, window.pen, 1, &box);
    // The next two refreshes by number, so that word keeps coming when one is read late.
    for (std::uint64_t target = std::max(asked_through, refresh) + 1; target <= refresh + 2;
         ++target) {
      xcb_present_notify_msc(connection, window.id, 0, target, 0, 0);
    }
    asked_through = std::max(asked_through, refresh + 2);
    xcb_flush(connection);
  }
}
