// Pause accuracy: how long the tick that input arrives in takes, against count × 1 µs.
#include "bench/benchmarks.h"
#include "bench/statistics.h"
#include "playback/pause_length.h"
#include "shell/open_window_system.h"
#include "shell/qov.h"

namespace {

using Clock = std::chrono::steady_clock;

// `count` is passed to PauseLength; `repeats` is how many timed pauses the row summarises.
struct PauseRun {
  double count;
  int repeats;
};

// Longer pauses get fewer repeats: at 1 µs a count, 1 000 000 is about a second a pause, so 7 runs
// take about 7 s.
constexpr PauseRun kRuns[] = {{0, 2000},    {1, 2000},     {10, 2000},    {100, 1000},
                              {1'000, 500}, {10'000, 200}, {100'000, 40}, {1'000'000, 7}};

}  // namespace

Section MeasurePauseAccuracy() {
  // A real window system with one QOV window, whose PumpEvents is the single pump that ends each
  // timed tick.
  const auto window_system = OpenWindowSystem();
  QOV window(*window_system, {});
  Section section{"Pause accuracy",
                  "The tick during which input arrives, as `Pause(count)` ends it on the real "
                  "window system: a sleep to the tick's end on the monotonic clock while reading "
                  "the X connection, then one event pump; called in a loop in a process with an "
                  "open, hidden window. (Ticks during which nothing arrives are accounted "
                  "together while the viewer sleeps, so none of them has a length of its own to "
                  "measure.) Ratio = measured length ÷ (count × 1 µs); lateness = measured length "
                  "− (count + 1) µs, the length the pause is meant to have.",
                  {}};
  for (const PauseRun& run : kRuns) {
    std::vector<double> ratios, lateness_ms;
    for (int i = 0; i < run.repeats; ++i) {
      const auto start = Clock::now();
      // Each timing spans both the wait to Now plus PauseLength(count) and the pump after it, on
      // the steady clock.
      window_system->WaitUntil(window_system->Now() + PauseLength(run.count));
      window.PumpEvents();
      const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
      // A count of 0 adds no ratio, avoiding a division by zero, but its lateness is still
      // recorded.
      if (run.count > 0) ratios.push_back(us / run.count);
      // Lateness is measured against count + 1 µs: e.g. count 100 measured at 112 µs is 11 µs,
      // 0.011 ms, late.
      lateness_ms.push_back((us - (run.count + 1)) / 1000);
    }
    const Summary late = Summarize(lateness_ms);
    const std::string name = "`Pause(" + Fixed(run.count, 0) + ")`";
    // Counts of 10 000 and above are judged by the ratio, 1.00–1.02; smaller ones by
    // 99th-percentile lateness, since at small counts a fixed lateness dominates the ratio.
    if (run.count >= 10'000) {
      const Summary ratio = Summarize(ratios);
      section.rows.push_back({name + " ratio", WithSpread(ratio.median, ratio.low, ratio.high, 4),
                              "1.00–1.02", ratio.median >= 1.0 && ratio.median <= 1.02,
                              "median lateness " + Fixed(late.median, 3) + " ms, " +
                                  std::to_string(run.repeats) + " runs"});
    } else {
      // Empty for count 0, which has no ratios.
      const std::string ratio =
          run.count > 0 ? "ratio " + Fixed(Summarize(ratios).median, 2) + ", " : "";
      section.rows.push_back({name + " lateness, 99th percentile", Fixed(late.p99, 3) + " ms",
                              "≤ 0.2 ms", late.p99 <= 0.2,
                              ratio + "median " + Fixed(late.median, 3) + " ms, " +
                                  std::to_string(run.repeats) + " runs"});
    }
  }
  return section;
}
