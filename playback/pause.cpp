// The pause that ends every tick: a sleep to the tick's end, then exactly one event pump. While
// nothing arrives, the ticks that follow all step alike and pump nothing, so they are accounted as
// one run instead of being run one by one: the viewer sleeps until input arrives, and takes up
// playback at the tick during which it did.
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
  const TickRun run{.start = window_system_.Now(),
                    .tick = PauseLength(count) + kTickTime,
                    .first_frame = l,
                    .step = SteadyStep()};
  window_system_.ShowRun(run, Frames);
  const std::int64_t tick = run.TickAt(window_system_.WaitForInput());
  l = run.FrameOf(tick);
  window_system_.WaitUntil(run.EndOf(tick));
  // Commands that arrived during the pause act only here, between two ticks.
  PumpEvents();
}
