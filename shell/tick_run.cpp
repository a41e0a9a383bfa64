// The ticks of a run, and the time each frame was current within a stretch of it.
#include "shell/tick_run.h"

#include <algorithm>

namespace {

using Clock = TickRun::Clock;

}  // namespace

std::int64_t TickRun::TickAt(Clock::time_point t) const {
  if (t <= start) return 0;
  return ((t - start) - Clock::duration(1)) / tick;
}

int TickRun::FrameOf(std::int64_t index) const {
  // The remainder first keeps the product small for runs of any length.
  const auto steps = static_cast<int>(index % kFrameCount) * step;
  return (first_frame + steps) % kFrameCount;
}

Clock::time_point TickRun::NextChangeAfter(Clock::time_point t) const {
  if (step == 0) return Clock::time_point::max();
  if (t < start) return start;
  return EndOf(ShownAt(t));
}

void AddExposure(const TickRun& run, Clock::time_point from, Clock::time_point to,
                 FrameWeights& weights) {
  from = std::max(from, run.start);
  if (to <= from) return;
  const auto weight = [&](int frame) -> std::int64_t& {
    return weights[static_cast<std::size_t>(frame)];
  };
  const std::int64_t first = run.ShownAt(from);
  const std::int64_t last = run.TickAt(to);
  if (first == last) {
    weight(run.FrameOf(first)) += (to - from).count();
    return;
  }
  weight(run.FrameOf(first)) += (run.EndOf(first) - from).count();
  weight(run.FrameOf(last)) += (to - (run.EndOf(last) - run.tick)).count();
  // The whole ticks between: every frame gets as many whole turns of the cycle, and the ticks
  // left over one tick more each.
  const std::int64_t whole = last - first - 1;
  const std::int64_t tick = run.tick.count();
  if (run.step == 0) {
    weight(run.first_frame) += whole * tick;
    return;
  }
  for (std::int64_t& each : weights) each += whole / kFrameCount * tick;
  for (std::int64_t extra = 0; extra < whole % kFrameCount; ++extra) {
    weight(run.FrameOf(first + 1 + extra)) += tick;
  }
}
