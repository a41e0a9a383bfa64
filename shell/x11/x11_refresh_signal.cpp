// The screen's refreshes through the Present extension, and its refresh rate through RandR.
#include "shell/x11/x11_refresh_signal.h"

#include <xcb/present.h>
#include <xcb/randr.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "shell/x11/refresh_rate.h"
#include "shell/x11/x11_reply.h"

namespace {

// The answer to a question, or none where the server answered with an error: a monitor may go
// between two questions, and that is no fault of the viewer's.
template <typename Reply, typename Cookie>
XcbOwned<Reply> AnswerOrNone(Reply* (*receive)(xcb_connection_t*, Cookie, xcb_generic_error_t**),
                             xcb_connection_t* connection, Cookie cookie) {
  xcb_generic_error_t* error = nullptr;
  // On an error, the reply is null and the error is freed here, so the caller sees only the
  // absence of an answer.
  XcbOwned<Reply> reply(receive(connection, cookie, &error));
  std::free(error);
  return reply;
}

// The refresh interval of the mode with that id, where its timings are known.
std::optional<std::chrono::nanoseconds> ModeInterval(
    const xcb_randr_get_screen_resources_current_reply_t& resources, xcb_randr_mode_t id) {
  // Modes are listed once for the whole screen, and a CRTC names its mode by id, so the first mode
  // with a matching id supplies the timings.
  const xcb_randr_mode_info_t* modes = xcb_randr_get_screen_resources_current_modes(&resources);
  for (int at = 0; at < resources.num_modes; ++at) {
    const xcb_randr_mode_info_t& mode = modes[at];
    if (mode.id != id) continue;
    return RefreshInterval({mode.dot_clock, mode.htotal, mode.vtotal,
                            (mode.mode_flags & XCB_RANDR_MODE_FLAG_INTERLACE) != 0,
                            (mode.mode_flags & XCB_RANDR_MODE_FLAG_DOUBLE_SCAN) != 0});
  }
  return std::nullopt;
}

}  // namespace

void X11RefreshSignal::Prefetch(xcb_connection_t* connection) {
  // These queries go out early, so that the later xcb_get_extension_data calls find the answers
  // already in instead of waiting a round trip each.
  xcb_prefetch_extension_data(connection, &xcb_present_id);
  xcb_prefetch_extension_data(connection, &xcb_randr_id);
}

X11RefreshSignal::X11RefreshSignal(xcb_connection_t* connection, xcb_window_t window)
    : connection_(connection), window_(window) {
  const xcb_query_extension_reply_t* present = xcb_get_extension_data(connection_, &xcb_present_id);
  // Without Present, present_opcode_ stays 0. AfterDrawing then only flushes, and TakeRefresh
  // rejects every event.
  if (!present || !present->present) return;
  present_opcode_ = present->major_opcode;
  // The version is told before the extension is used; its answer is not needed.
  xcb_discard_reply(connection_, xcb_present_query_version(connection_, 1, 0).sequence);
  event_id_ = xcb_generate_id(connection_);
  // Only completion notices are selected, and event_id_ tells them apart from any other selection
  // made on the window.
  xcb_present_select_input(connection_, event_id_, window_, XCB_PRESENT_EVENT_MASK_COMPLETE_NOTIFY);
}

RefreshPacer::Waits X11RefreshSignal::ReadWaits(const xcb_screen_t& screen) {
  const std::chrono::nanoseconds interval = ReadRefreshInterval(screen);
  // With Present, the second wait gets half an interval more slack: at 60 Hz, about 16.67 ms
  // becomes about 25 ms.
  return {interval, present_opcode_ ? interval * 3 / 2 : interval};
}

std::chrono::nanoseconds X11RefreshSignal::ReadRefreshInterval(const xcb_screen_t& screen) {
  const xcb_query_extension_reply_t* randr = xcb_get_extension_data(connection_, &xcb_randr_id);
  if (!randr || !randr->present) return kUnknownInterval;
  const auto version = AnswerOrNone(xcb_randr_query_version_reply, connection_,
                                    xcb_randr_query_version(connection_, 1, 3));
  // Versions before 1.3 have no GetScreenResourcesCurrent, which the next request needs.
  if (!version || (version->major_version == 1 && version->minor_version < 3)) {
    return kUnknownInterval;
  }
  // The current configuration, without making the server probe its outputs again.
  const auto resources =
      AnswerOrNone(xcb_randr_get_screen_resources_current_reply, connection_,
                   xcb_randr_get_screen_resources_current(connection_, screen.root));
  if (!resources) return kUnknownInterval;
  const xcb_randr_crtc_t* crtcs = xcb_randr_get_screen_resources_current_crtcs(resources.get());
  // Every CRTC question goes out before any answer is read, so n CRTCs cost one round trip instead
  // of n.
  std::vector<xcb_randr_get_crtc_info_cookie_t> asked;
  for (int at = 0; at < resources->num_crtcs; ++at) {
    asked.push_back(xcb_randr_get_crtc_info(connection_, crtcs[at], resources->config_timestamp));
  }
  std::optional<std::chrono::nanoseconds> shortest;
  for (const auto cookie : asked) {
    const auto crtc = AnswerOrNone(xcb_randr_get_crtc_info_reply, connection_, cookie);
    // A CRTC without a mode drives no display and is skipped.
    if (!crtc || crtc->mode == XCB_NONE) continue;
    if (const auto interval = ModeInterval(*resources, crtc->mode)) {
      // The shortest interval wins, meaning the fastest monitor: with 60 Hz and 144 Hz screens,
      // the result is about 6.94 ms.
      shortest = std::min(shortest.value_or(*interval), *interval);
    }
  }
  return shortest.value_or(kUnknownInterval);
}

void X11RefreshSignal::AfterDrawing(bool on_refresh) {
  if (present_opcode_ && on_refresh) {
    // This keeps requests out for the two refreshes after the last one heard, without asking for
    // any refresh twice. For example, with last_heard_ 100 and asked_through_ 101, only 102 is
    // asked for.
    for (auto target = std::max(asked_through_, last_heard_) + 1; target <= last_heard_ + 2;
         ++target) {
      Ask(target, 0);
    }
    asked_through_ = last_heard_ + 2;
  } else if (present_opcode_ && asked_ == 0) {
    Ask(0, 1);  // no target known: divisor 1 makes it the first refresh after this one
  }
  xcb_flush(connection_);
}

void X11RefreshSignal::Ask(std::uint64_t target, std::uint64_t divisor) {
  // Serial 0 is passed; notices are matched by event_id_ and kind, not by serial.
  xcb_present_notify_msc(connection_, window_, 0, target, divisor, 0);
  ++asked_;
}

bool X11RefreshSignal::TakeRefresh(const xcb_generic_event_t& event) {
  // The low 7 bits drop the flag that marks events sent by another client.
  if (!present_opcode_ || (event.response_type & 0x7F) != XCB_GE_GENERIC) return false;
  const auto& generic = reinterpret_cast<const xcb_ge_generic_event_t&>(event);
  if (generic.extension != present_opcode_ || generic.event_type != XCB_PRESENT_COMPLETE_NOTIFY) {
    return false;
  }
  const auto& complete = reinterpret_cast<const xcb_present_complete_notify_event_t&>(event);
  if (complete.event != event_id_ || complete.kind != XCB_PRESENT_COMPLETE_KIND_NOTIFY_MSC) {
    return false;
  }
  // The count never goes below zero, and an older msc never lowers last_heard_.
  asked_ = std::max(asked_ - 1, 0);
  last_heard_ = std::max(last_heard_, complete.msc);
  return true;
}
