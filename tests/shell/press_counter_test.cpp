// Counting quick successive presses from the platform's event times.
#include "shell/press_counter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One press: its event time in milliseconds and its position.
struct Press {
  std::uint32_t time_ms;
  int x, y;
};

// The presses, the count each should return, and the limits passed to SetLimits, which default to
// 500 ms and 5 pixels.
struct SeriesCase {
  const char* name;
  std::vector<Press> presses;
  std::vector<int> counts;
  std::uint32_t limit_ms = 500;
  int distance = 5;
};

void PrintTo(const SeriesCase& c, std::ostream* out) {
  *out << c.name;
}

class PressCounterTest : public testing::TestWithParam<SeriesCase> {};

TEST_P(PressCounterTest, CountsPressesWithinTimeAndDistanceOfTheOneBefore) {
  PressCounter counter;
  counter.SetLimits(GetParam().limit_ms, GetParam().distance);
  std::vector<int> counts;
  for (const Press& press : GetParam().presses) {
    // Each press's return value is kept, so the whole series is checked at once.
    counts.push_back(counter.Press(press.time_ms, press.x, press.y));
  }
  EXPECT_EQ(counts, GetParam().counts);
}

// A press counts one more when it comes within limit_ms of the one before, inclusive (500 ms apart
// still gives 2). It must also lie within distance on each axis: 5 and 5 away counts, 6 across
// does not. Otherwise the count starts again at 1. The time difference wraps at 2^32, so
// 0xFFFFFF00 then 0x40 are 0x140 = 320 ms apart.
INSTANTIATE_TEST_SUITE_P(
    Series, PressCounterTest,
    testing::Values(
        SeriesCase{"QuickPair", {{1000, 10, 10}, {1300, 10, 10}}, {1, 2}},
        SeriesCase{"SevenTenthsApartAreTwoSingles", {{1000, 10, 10}, {1700, 10, 10}}, {1, 1}},
        SeriesCase{"AtTheLimit", {{1000, 10, 10}, {1500, 10, 10}}, {1, 2}},
        SeriesCase{"TooFarApart", {{1000, 10, 10}, {1100, 16, 10}}, {1, 1}},
        SeriesCase{"WithinTheDistance", {{1000, 10, 10}, {1100, 15, 5}}, {1, 2}},
        SeriesCase{"Triple", {{0, 1, 1}, {200, 1, 1}, {400, 1, 1}}, {1, 2, 3}},
        SeriesCase{"ASlowPressStartsAgain",
                   {{0, 1, 1}, {200, 1, 1}, {900, 1, 1}, {1000, 1, 1}},
                   {1, 2, 1, 2}},
        SeriesCase{"AcrossTheClockWrap", {{0xFFFFFF00u, 1, 1}, {0x40, 1, 1}}, {1, 2}},
        SeriesCase{"TheDesktopsLongerTime", {{1000, 1, 1}, {1700, 1, 1}}, {1, 2}, 800},
        SeriesCase{"TheDesktopsWiderDistance", {{1000, 1, 1}, {1100, 30, 1}}, {1, 2}, 500, 32}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
