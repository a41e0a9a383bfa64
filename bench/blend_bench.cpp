// How long mixing one refresh's frames takes, for the mixes playback asks for at speed, with the
// built-in frames at both scales: mixes one after another, and one a refresh as the viewer makes
// them, with the machine idle in between; and the time to study a set.
#include <chrono>
#include <thread>
#include <vector>

#include "bench/benchmarks.h"
#include "bench/statistics.h"
#include "frames/frame_set.h"
#include "shell/frame_blend.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWarmUps = 20;
constexpr int kRuns = 400;           // one after another
constexpr int kRefreshedRuns = 120;  // one a refresh
constexpr auto kRefresh = std::chrono::microseconds(16'667);
// The median of one mix a refresh, at each scale.
constexpr double kBudgetMs[] = {0, 0.5, 2.0};
constexpr std::int64_t kFrameTime = 1'000'000;      // ns each frame is current, when whole
constexpr std::int64_t kTickAtTheTopLeft = 86'000;  // ns, with the pointer at (60, 45)

struct Mix {
  const char* name;
  FrameWeights weights;
};

// Every frame for as long; many turns of the cycle, with seven frames a tick short of the others
// (as near the top-left corner); ten in a row, the first and last for a share of their time;
// three.
std::vector<Mix> Mixes() {
  Mix all{"all 18 even", {}};
  all.weights.fill(kFrameTime);
  Mix turns{"many turns, 7 frames a tick short", {}};
  turns.weights.fill(11 * kTickAtTheTopLeft);
  for (std::size_t frame = 11; frame < 18; ++frame) turns.weights[frame] = 10 * kTickAtTheTopLeft;
  turns.weights[11] += kTickAtTheTopLeft / 3;
  Mix ten{"10 in a row", {}};
  for (std::size_t frame = 4; frame < 14; ++frame) ten.weights[frame] = kFrameTime;
  ten.weights[4] = kFrameTime * 3 / 10;
  ten.weights[13] = kFrameTime * 7 / 10;
  Mix three{"3 frames", {}};
  three.weights[8] = kFrameTime * 4 / 10;
  three.weights[9] = kFrameTime;
  three.weights[10] = kFrameTime * 6 / 10;
  return {all, turns, ten, three};
}

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The median time of `runs` mixes, each `apart` after the one before.
Summary TimeMixes(const FrameBlend& blend, const FrameWeights& weights,
                  std::vector<std::uint32_t>& out, int runs, Clock::duration apart) {
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    std::this_thread::sleep_for(apart);
    const Clock::time_point start = Clock::now();
    blend.Blend(weights, out, blend.area().width);
    times.push_back(MillisecondsSince(start));
  }
  return Summarize(times);
}

void TimeScale(int scale, std::vector<Row>& rows) {
  const DecodedFrameSet set(BuiltInFrameRecords(scale), scale);
  std::array<const Picture*, kFrameCount> frames;
  for (std::size_t k = 0; k < frames.size(); ++k) frames[k] = &set[k];
  const Clock::time_point studied = Clock::now();
  const FrameBlend blend(frames);
  const double study_ms = MillisecondsSince(studied);
  const Box area = blend.area();
  const std::string at = "scale " + std::to_string(scale) + ", ";
  rows.push_back({at + "studying the frame set", Fixed(study_ms, 1) + " ms", "", true,
                  "once, at the first mix; the area mixed is " + std::to_string(area.width) +
                      " × " + std::to_string(area.height)});
  std::vector<std::uint32_t> out(area.Area());
  for (const Mix& mix : Mixes()) {
    TimeMixes(blend, mix.weights, out, kWarmUps, Clock::duration::zero());
    const Summary apart = TimeMixes(blend, mix.weights, out, kRefreshedRuns, kRefresh);
    const Summary together = TimeMixes(blend, mix.weights, out, kRuns, Clock::duration::zero());
    const double budget = kBudgetMs[scale];
    rows.push_back({at + mix.name + ", one mix a refresh",
                    WithSpread(apart.median, apart.low, apart.p99, 3) + " ms",
                    "≤ " + Fixed(budget, 1) + " ms", apart.median <= budget,
                    "fastest–99th percentile; one after another: " +
                        WithSpread(together.median, together.low, together.p99, 3) + " ms"});
  }
}

}  // namespace

Section MeasureBlend() {
  std::vector<Row> rows;
  for (const int scale : {1, 2}) TimeScale(scale, rows);
  return {"Mixing a refresh's frames",
          "`FrameBlend::Blend` on the built-in frames, on this program's one thread: " +
              std::to_string(kRefreshedRuns) +
              " mixes 16.7 ms apart, as the viewer makes them at speed (the caches and the "
              "processor's clock as an idle pause leaves them), and " +
              std::to_string(kRuns) +
              " one after another. The mixes: every frame for as long (the top-left corner), many "
              "turns with seven frames a tick short (near it, at (60, 45)), ten in a row (the "
              "middle), three (the bottom-right).",
          rows};
}
