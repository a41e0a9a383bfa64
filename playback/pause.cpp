// The pause that ends every tick: a sleep to a deadline, then exactly one event pump.
#include <algorithm>
#include <cmath>

#include "playback/pause_length.h"
#include "shell/qov.h"

std::chrono::microseconds PauseLength(double count) {
  constexpr double kCentury = 100.0 * 365.25 * 24 * 3600 * 1e6;
  if (!(count >= 0)) return std::chrono::microseconds(0);
  return std::chrono::microseconds(
      static_cast<long long>(std::min(std::floor(count) + 1, kCentury)));
}

void QOV::Pause(double count) {
  window_system_.WaitUntil(window_system_.Now() + PauseLength(count));
  // Commands typed during the pause act only here, between two ticks.
  PumpEvents();
}
