// Press counting for click and double-click recognition.
#include "shell/press_counter.h"

#include <cstdlib>

void PressCounter::SetLimits(std::uint32_t time_ms, int distance) {
  limit_ms_ = time_ms;
  distance_ = distance;
}

int PressCounter::Press(std::uint32_t time_ms, int x, int y) {
  const std::uint32_t elapsed = time_ms - last_time_;  // unsigned: right across a wrap
  const bool near = std::abs(x - last_x_) <= distance_ && std::abs(y - last_y_) <= distance_;
  count_ = count_ > 0 && elapsed <= limit_ms_ && near ? count_ + 1 : 1;
  last_time_ = time_ms;
  last_x_ = x;
  last_y_ = y;
  return count_;
}
