// Refresh intervals from the mode timings RandR reports.
#include "shell/x11/refresh_rate.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::nanoseconds;

TEST(RefreshRateTest, IntervalFromTheModeTimings) {
  const struct {
    ModeTimings mode;
    long long expected;  // nanoseconds, 0 for unknown
  } cases[] = {
      {{148'500'000, 2200, 1125}, 16'666'667},            // 1920 × 1080 at 60 Hz
      {{148'500'000, 2640, 1125}, 20'000'000},            // the same at 50 Hz
      {{74'250'000, 2200, 1125, true}, 16'666'667},       // 1080i: a field each 1/60 s
      {{25'175'000, 800, 525, false, true}, 33'366'435},  // double scan: half the rate
      {{0, 1024, 768}, 0},                                // a virtual screen: unknown
      {{148'500'000, 0, 1125}, 0},
      {{148'500'000, 2200, 0}, 0},
  };
  for (const auto& c : cases) {
    const auto interval = RefreshInterval(c.mode);
    EXPECT_EQ(interval.value_or(nanoseconds(0)).count(), c.expected) << c.mode.dot_clock;
  }
}

}  // namespace
