// Refresh intervals from mode timings.
#include "shell/x11/refresh_rate.h"

#include <cmath>

std::optional<std::chrono::nanoseconds> RefreshInterval(const ModeTimings& mode) {
  if (mode.dot_clock == 0 || mode.htotal <= 0 || mode.vtotal <= 0) return std::nullopt;
  // For example, a 148.5 MHz clock with 2200 × 1125 totals gives 1e9 × 2475000 / 148500000 =
  // 16666667 ns, which is 60 Hz.
  double lines = double(mode.htotal) * mode.vtotal;
  if (mode.interlace) lines /= 2;
  if (mode.double_scan) lines *= 2;
  return std::chrono::nanoseconds(std::llround(1e9 * lines / mode.dot_clock));
}
