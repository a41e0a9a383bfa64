// Counting the pictures a window puts on screen, from the X server's own order of drawings and
// refreshes.
#include "bench/screen_picture_counter.h"

#include <poll.h>
#include <xcb/damage.h>
#include <xcb/present.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "shell/x11/x11_reply.h"

namespace {

// Refreshes asked about ahead, so that the questions go out in a few batches a second and none is
// asked about after it has come.
constexpr std::uint64_t kAskedAhead = 30;

}  // namespace

ScreenPictureCounter::ScreenPictureCounter(const std::string& display, xcb_window_t window)
    : connection_(xcb_connect(display.c_str(), nullptr)) {
  if (xcb_connection_has_error(connection_)) {
    xcb_disconnect(connection_);
    throw std::runtime_error("cannot open display " + display);
  }
  const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
  const xcb_query_extension_reply_t* present = xcb_get_extension_data(connection_, &xcb_present_id);
  if (!damage || !damage->present || !present || !present->present) {
    xcb_disconnect(connection_);
    throw std::runtime_error("the X server lacks the DAMAGE or the Present extension");
  }
  damage_event_ = damage->first_event + XCB_DAMAGE_NOTIFY;
  present_opcode_ = present->major_opcode;
  // Each extension is told the version before it is used.
  std::free(xcb_damage_query_version_reply(connection_, xcb_damage_query_version(connection_, 1, 1),
                                           nullptr));
  std::free(xcb_present_query_version_reply(connection_,
                                            xcb_present_query_version(connection_, 1, 0), nullptr));
  // Raw rectangles: one event for each drawing's area, with nothing for the counter to clear, so
  // no drawing goes unreported while the counter is slow to read.
  damage_ = xcb_generate_id(connection_);
  xcb_damage_create(connection_, damage_, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
  // Word of each refresh is asked for on a window of the counter's own, so that the watched
  // program does not hear the answers; word the watched program asked for about its own window
  // comes too, and whichever comes first marks the refresh.
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
  marker_ = xcb_generate_id(connection_);
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, marker_, screen->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
  for (const xcb_window_t about : {marker_, window}) {
    refresh_events_.push_back(xcb_generate_id(connection_));
    xcb_present_select_input(connection_, refresh_events_.back(), about,
                             XCB_PRESENT_EVENT_MASK_COMPLETE_NOTIFY);
  }
  // A round trip, so that the drawings are watched from here on.
  std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

ScreenPictureCounter::~ScreenPictureCounter() {
  xcb_disconnect(connection_);
}

ScreenPictureCounter::Count ScreenPictureCounter::CountUntil(Clock::time_point deadline) {
  // A refresh already past (0) is answered at once, with the refresh counter's value now.
  xcb_present_notify_msc(connection_, marker_, 0, 0, 0, 0);
  xcb_flush(connection_);
  for (;;) {
    while (xcb_generic_event_t* raw = xcb_poll_for_event(connection_)) {
      const XcbOwned<xcb_generic_event_t> event(raw);
      const std::uint8_t type = event->response_type & 0x7F;
      if (type == 0) throw std::runtime_error("the X server refused a request of the counter's");
      if (type == damage_event_) changed_ = true;
      if (type != XCB_GE_GENERIC) continue;
      const auto& complete = *reinterpret_cast<const xcb_present_complete_notify_event_t*>(raw);
      if (complete.extension == present_opcode_ &&
          complete.event_type == XCB_PRESENT_COMPLETE_NOTIFY &&
          complete.kind == XCB_PRESENT_COMPLETE_KIND_NOTIFY_MSC &&
          std::ranges::find(refresh_events_, complete.event) != refresh_events_.end()) {
        TakeRefresh(complete.msc);
      }
    }
    if (xcb_connection_has_error(connection_)) {
      throw std::runtime_error("the counter lost its connection to the X server");
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return count_;
    pollfd connection{xcb_get_file_descriptor(connection_), POLLIN, 0};
    poll(&connection, 1, int(left.count()) + 1);
  }
}

// The server sends word of a refresh after everything it drew before it, and reports each drawing
// as it makes it: a change reported since the first word of the refresh before is on screen from
// this refresh on. Later words of a refresh already heard of change nothing.
void ScreenPictureCounter::TakeRefresh(std::uint64_t msc) {
  if (asked_through_ == 0) {
    AskThrough(msc + kAskedAhead);  // the first answer, at once: part of an interval has gone
    return;
  }
  if (!started_) {
    started_ = true;
    first_ = msc;
  } else if (msc <= last_) {
    return;
  } else {
    ++count_.announced;
    if (changed_) ++count_.pictures;
  }
  changed_ = false;
  last_ = msc;
  count_.refreshes = static_cast<long>(last_ - first_);
  if (msc + kAskedAhead / 2 >= asked_through_) AskThrough(msc + kAskedAhead);
}

// Asks to hear of each refresh up to that one, by number.
void ScreenPictureCounter::AskThrough(std::uint64_t msc) {
  for (std::uint64_t target = asked_through_ ? asked_through_ + 1 : msc - kAskedAhead + 1;
       target <= msc; ++target) {
    xcb_present_notify_msc(connection_, marker_, 0, target, 0, 0);
  }
  asked_through_ = msc;
  xcb_flush(connection_);
}
