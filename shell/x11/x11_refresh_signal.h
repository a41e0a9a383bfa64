// When the screen has refreshed after a drawing, as the X server tells it: through the Present
// extension, which reports when the screen's refresh counter (MSC) moves on; and the refresh
// interval of the monitors as RandR reports it, which stands in where no word comes in time.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>

#include "shell/x11/refresh_pacer.h"

class X11RefreshSignal {
 public:
  // Where RandR reports no refresh rate; also the wait until the refresh rate has been read.
  static constexpr std::chrono::nanoseconds kUnknownInterval{1'000'000'000 / 60};

  // Call before the first round trip, so that the answers come with the others.
  static void Prefetch(xcb_connection_t* connection);

  // Asks to hear of the window's refreshes where the server offers Present; costs no round trip.
  X11RefreshSignal(xcb_connection_t* connection, xcb_window_t window);

  // How long after a drawing the next refresh is taken to have come when no word of it comes: the
  // shortest refresh interval among the monitors in use (RandR 1.3; kUnknownInterval where none is
  // reported); after a drawing that asked for the word by number, with Present, half as long
  // again, so that word that comes a little late (Xvfb's counter runs on a millisecond timer) is
  // still waited for. Three round trips.
  RefreshPacer::Waits ReadWaits(const xcb_screen_t& screen);

  // Asks to hear of the refreshes after the drawing just made, and sends the drawing. The first
  // drawing after word of a refresh (`on_refresh`) asks for the next two by number, so that word
  // keeps coming on time while pictures keep coming, even when the viewer reads it late; Xvfb
  // answers a question for "the next refresh" asked in the second half of an interval only at the
  // refresh after next, so a drawing asking that way would leave a refresh without a picture.
  void AfterDrawing(bool on_refresh);

  // True when the event is word of a refresh.
  bool TakeRefresh(const xcb_generic_event_t& event);

 private:
  xcb_connection_t* connection_;
  xcb_window_t window_;
  std::uint8_t present_opcode_ = 0;  // 0 without Present
  std::uint32_t event_id_ = 0;
  int asked_ = 0;                    // refreshes asked about and not yet heard of
  std::uint64_t last_heard_ = 0;     // the refresh counter's value in the latest word
  std::uint64_t asked_through_ = 0;  // the latest value asked about by number

  std::chrono::nanoseconds ReadRefreshInterval(const xcb_screen_t& screen);
  void Ask(std::uint64_t target, std::uint64_t divisor);
};
