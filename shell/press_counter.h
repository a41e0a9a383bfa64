// Counts quick successive presses of the primary button from the platform's own event times, so
// that what counts as a double-click does not depend on when the program reads its events.
#pragma once

#include <cstdint>

class PressCounter {
 public:
  // The desktop's double-click time and distance; 500 ms and 5 pixels where it publishes none.
  void SetLimits(std::uint32_t time_ms, int distance);

  // Returns 1 for a press that starts a series, 2 for a press within the time and distance of the
  // press before it, 3 for the next, and so on. Times are the platform's milliseconds, which wrap.
  int Press(std::uint32_t time_ms, int x, int y);

 private:
  std::uint32_t limit_ms_ = 500;
  int distance_ = 5;
  int count_ = 0;
  std::uint32_t last_time_ = 0;
  int last_x_ = 0;
  int last_y_ = 0;
};
