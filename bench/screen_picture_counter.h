// Counts the pictures a window puts on screen: the refreshes of the screen before which the
// window's contents changed, both as the X server orders them.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

class ScreenPictureCounter {
 public:
  using Clock = std::chrono::steady_clock;

  // Watches the window on a connection of its own to the display; throws where the server lacks
  // the DAMAGE or Present extension.
  ScreenPictureCounter(const std::string& display, xcb_window_t window);
  ~ScreenPictureCounter();
  ScreenPictureCounter(const ScreenPictureCounter&) = delete;
  ScreenPictureCounter& operator=(const ScreenPictureCounter&) = delete;

  struct Count {
    long pictures = 0;   // refreshes that showed a change of the window's contents
    long refreshes = 0;  // refreshes counted, from the first heard of to the last
    // Of those, the refreshes the server sent word of as they came; the others came while the
    // server itself did not run, and it reports them late, together, as one.
    long announced = 0;
  };

  // Counts from the first refresh after this call until the deadline.
  Count CountUntil(Clock::time_point deadline);

 private:
  xcb_connection_t* connection_;
  std::uint8_t present_opcode_ = 0;
  std::uint8_t damage_event_ = 0;
  std::uint32_t damage_ = 0;
  xcb_window_t marker_ = 0;  // the counter's own window, which the refresh questions are about
  std::vector<std::uint32_t> refresh_events_;  // the counter's own, and the watched window's

  // The counter's state while it counts.
  std::uint64_t asked_through_ = 0;  // the latest refresh asked about; 0 before the first answer
  std::uint64_t first_ = 0, last_ = 0;
  bool started_ = false, changed_ = false;
  Count count_;

  void TakeRefresh(std::uint64_t msc);
  void AskThrough(std::uint64_t msc);
};
