// How long mixing one refresh's frames takes, for the mixes playback asks for at speed, with the
// built-in frames at both scales: the median of a few hundred mixes, and the time to study a set.
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/statistics.h"
#include "frames/frame_set.h"
#include "shell/frame_blend.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWarmUps = 20;
constexpr int kRuns = 400;
constexpr std::int64_t kFrameTime = 1'000'000;  // ns each frame is current, when whole

struct Mix {
  const char* name;
  FrameWeights weights;
};

// Every frame for as long; ten in a row, the first and last for a share of their time; three.
std::vector<Mix> Mixes() {
  Mix all{"all 18 even", {}};
  all.weights.fill(kFrameTime);
  Mix ten{"10 in a row", {}};
  for (std::size_t frame = 4; frame < 14; ++frame) ten.weights[frame] = kFrameTime;
  ten.weights[4] = kFrameTime * 3 / 10;
  ten.weights[13] = kFrameTime * 7 / 10;
  Mix three{"3 frames", {}};
  three.weights[8] = kFrameTime * 4 / 10;
  three.weights[9] = kFrameTime;
  three.weights[10] = kFrameTime * 6 / 10;
  return {all, ten, three};
}

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void TimeScale(int scale) {
  const DecodedFrameSet set(BuiltInFrameRecords(scale), scale);
  std::array<const Picture*, kFrameCount> frames;
  for (std::size_t k = 0; k < frames.size(); ++k) frames[k] = &set[k];
  const Clock::time_point studied = Clock::now();
  const FrameBlend blend(frames);
  const double study_ms = MillisecondsSince(studied);
  const Box area = blend.area();
  std::printf("scale %d: area %d x %d, studied in %.1f ms\n", scale, area.width, area.height,
              study_ms);
  std::vector<std::uint32_t> out(area.Area());
  for (const Mix& mix : Mixes()) {
    for (int run = 0; run < kWarmUps; ++run) blend.Blend(mix.weights, out, area.width);
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
      const Clock::time_point start = Clock::now();
      blend.Blend(mix.weights, out, area.width);
      times.push_back(MillisecondsSince(start));
    }
    const Summary summary = Summarize(times);
    std::printf("  %-12s median %.3f ms  (fastest %.3f, 99th percentile %.3f)\n", mix.name,
                summary.median, summary.low, summary.p99);
  }
}

}  // namespace

int main() {
  for (const int scale : {1, 2}) TimeScale(scale);
}
