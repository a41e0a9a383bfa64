// The screen's refreshes through the Present extension, or its refresh rate through RandR.
#include "shell/x11/x11_refresh_signal.h"

#include <xcb/present.h>
#include <xcb/randr.h>

#include "shell/x11/x11_reply.h"

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::nanoseconds kUnknownRefresh = 1'000'000'000ns / 60;
// Ten pictures a second at least, whatever the server's refresh counter does.
constexpr std::chrono::nanoseconds kLongestWaitForWord = 100ms;

}  // namespace

void X11RefreshSignal::Prefetch(xcb_connection_t* connection) {
  xcb_prefetch_extension_data(connection, &xcb_present_id);
}

X11RefreshSignal::X11RefreshSignal(xcb_connection_t* connection, const xcb_screen_t& screen,
                                   xcb_window_t window)
    : connection_(connection), window_(window), refresh_after_(kUnknownRefresh) {
  const xcb_query_extension_reply_t* present = xcb_get_extension_data(connection_, &xcb_present_id);
  if (!present || !present->present) {
    ReadRefreshRate(screen);
    return;
  }
  present_opcode_ = present->major_opcode;
  refresh_after_ = kLongestWaitForWord;
  // The version is told before the extension is used; its answer is not needed.
  xcb_discard_reply(connection_, xcb_present_query_version(connection_, 1, 0).sequence);
  event_id_ = xcb_generate_id(connection_);
  xcb_present_select_input(connection_, event_id_, window_, XCB_PRESENT_EVENT_MASK_COMPLETE_NOTIFY);
}

void X11RefreshSignal::ReadRefreshRate(const xcb_screen_t& screen) {
  const xcb_query_extension_reply_t* randr = xcb_get_extension_data(connection_, &xcb_randr_id);
  if (!randr || !randr->present) return;
  const XcbOwned<xcb_randr_get_screen_info_reply_t> info(xcb_randr_get_screen_info_reply(
      connection_, xcb_randr_get_screen_info(connection_, screen.root), nullptr));
  if (info && info->rate > 0) refresh_after_ = 1'000'000'000ns / info->rate;
}

void X11RefreshSignal::AfterDrawing() {
  if (present_opcode_) {
    // No target yet, divisor 1: the first refresh counter value after this one.
    xcb_present_notify_msc(connection_, window_, ++serial_, 0, 1, 0);
  }
  xcb_flush(connection_);
}

bool X11RefreshSignal::IsRefresh(const xcb_generic_event_t& event) const {
  if (!present_opcode_ || (event.response_type & 0x7F) != XCB_GE_GENERIC) return false;
  const auto& generic = reinterpret_cast<const xcb_ge_generic_event_t&>(event);
  if (generic.extension != present_opcode_ || generic.event_type != XCB_PRESENT_COMPLETE_NOTIFY) {
    return false;
  }
  const auto& complete = reinterpret_cast<const xcb_present_complete_notify_event_t&>(event);
  return complete.event == event_id_ && complete.kind == XCB_PRESENT_COMPLETE_KIND_NOTIFY_MSC &&
         complete.serial == serial_;
}
