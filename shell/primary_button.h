// The primary button as both windows see it: presses and releases at client-area pixels, timed by
// the platform, made into clicks and double-clicks.
#pragma once

#include <cstdint>

#include "shell/click_tracker.h"
#include "shell/press_counter.h"

class PrimaryButton {
 public:
  // The desktop's double-click time and distance.
  void SetLimits(std::uint32_t time_ms, int distance) { presses_.SetLimits(time_ms, distance); }

  // A press at (x, y) of the client area at the platform's time; a double-click where it is one.
  ClickAction Press(std::uint32_t time_ms, int x, int y);
  // The release at (x, y) of the client area; a click where it ends one.
  ClickAction Release(int x, int y);

 private:
  PressCounter presses_;
  ClickTracker clicks_;
  int press_count_ = 0;  // of the last press, for its release
};
