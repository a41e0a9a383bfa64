// When the screen has refreshed after a drawing, as the X server tells it: through the Present
// extension, which reports when the screen's refresh counter (MSC) moves on; where the server
// offers no Present, the refresh interval RandR reports stands in (60 Hz where it reports none).
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>

class X11RefreshSignal {
 public:
  // Call before the first round trip, so that the answer comes with the others.
  static void Prefetch(xcb_connection_t* connection);

  // Asks to hear of the window's refreshes where the server offers Present, or reads the refresh
  // rate where it does not.
  X11RefreshSignal(xcb_connection_t* connection, const xcb_screen_t& screen, xcb_window_t window);

  // How long after a drawing the next refresh is taken to have come when no word of it does: the
  // refresh interval without Present, a bound with it (a window off every monitor may get word of
  // refreshes only once a second).
  std::chrono::nanoseconds refresh_after() const { return refresh_after_; }

  // Asks to hear of the first refresh after the drawing just made, and sends the drawing.
  void AfterDrawing();

  // True when the event is word of the first refresh after the latest drawing.
  bool IsRefresh(const xcb_generic_event_t& event) const;

 private:
  void ReadRefreshRate(const xcb_screen_t& screen);

  xcb_connection_t* connection_;
  xcb_window_t window_;
  std::uint8_t present_opcode_ = 0;  // 0 without Present
  std::uint32_t event_id_ = 0;
  std::uint32_t serial_ = 0;
  std::chrono::nanoseconds refresh_after_;
};
