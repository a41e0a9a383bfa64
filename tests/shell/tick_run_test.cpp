// The ticks of a run and the time each frame was current, against plain tick-by-tick arithmetic.
#include "shell/tick_run.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Clock = TickRun::Clock;
using std::chrono::nanoseconds;

// Times are whole nanoseconds from the clock's epoch, so each case's times read directly as the
// numbers given.
Clock::time_point At(std::int64_t ns) {
  return Clock::time_point(nanoseconds(ns));
}

// Each tick in turn, each frame getting the part of the stretch its tick covers.
FrameWeights TickByTick(const TickRun& run, Clock::time_point from, Clock::time_point to) {
  FrameWeights weights{};
  int frame = run.first_frame;
  // Starts at the run's own start whatever `from` is, so time before the start counts for no
  // frame; ticks wholly before `from` add nothing but still move the frame on.
  for (Clock::time_point begin = run.start; begin < to; begin += run.tick) {
    const Clock::time_point end = begin + run.tick;
    if (end > from) {
      // The overlap of this tick with the stretch: in InsideOneTick the tick runs 1000 to 1500 and
      // the stretch 1100 to 1300, giving frame 3 a weight of 200.
      weights[std::size_t(frame)] += (std::min(end, to) - std::max(begin, from)).count();
    }
    // A step of 0 keeps every tick on the first frame, so Stopped gives all its time to frame 9.
    frame = (frame + run.step) % kFrameCount;
  }
  return weights;
}

struct ExposureCase {
  const char* name;
  std::int64_t tick_ns;
  int first, step;
  std::int64_t from_ns, to_ns;  // the run starts at 1000 ns
};

void PrintTo(const ExposureCase& c, std::ostream* out) {
  *out << c.name;
}

class ExposureTest : public testing::TestWithParam<ExposureCase> {};

TEST_P(ExposureTest, MatchesTickByTick) {
  const ExposureCase& c = GetParam();
  const TickRun run{At(1000), nanoseconds(c.tick_ns), c.first, c.step};
  FrameWeights found{};
  // `found` starts zeroed, so the comparison sees only what this one call puts in.
  AddExposure(run, At(c.from_ns), At(c.to_ns), found);
  EXPECT_EQ(found, TickByTick(run, At(c.from_ns), At(c.to_ns)));
}

// Tick 7 over a 16,667 ns stretch crosses some 2,381 ticks, many turns of the cycle;
// LongAfterTheStart begins a billion nanoseconds in, half a million ticks of 2,000.
INSTANTIATE_TEST_SUITE_P(
    Runs, ExposureTest,
    testing::Values(ExposureCase{"InsideOneTick", 500, 3, 1, 1100, 1300},
                    ExposureCase{"AcrossOneBoundary", 500, 17, 1, 1400, 1600},
                    ExposureCase{"OnTickBoundaries", 500, 5, 1, 1500, 3000},
                    ExposureCase{"BeforeTheStart", 500, 2, 1, 0, 2200},
                    ExposureCase{"EndsBeforeTheStart", 500, 2, 1, 0, 900},
                    ExposureCase{"SeveralWholeTurnsForward", 7, 4, 1, 1003, 16'667 + 1003},
                    ExposureCase{"SeveralWholeTurnsBackward", 7, 4, 17, 1003, 16'667 + 1003},
                    ExposureCase{"ExactlyOneTurn", 10, 0, 1, 1000, 1180},
                    ExposureCase{"Stopped", 3, 9, 0, 1001, 90'000},
                    ExposureCase{"LongAfterTheStart", 2'000, 11, 17, 1'000'000'001, 1'016'667'001},
                    ExposureCase{"TicksOfOneNanosecond", 1, 0, 1, 1000, 1037}),
    [](const auto& test) { return std::string(test.param.name); });

struct TickCase {
  std::int64_t at_ns;
  std::int64_t input_tick;  // TickAt: the pump an input arriving then acts at
  std::int64_t shown_tick;  // ShownAt: the tick whose frame is on show then
};

// With ticks of 100 from 1000, at 1100 tick 0 has just ended: TickAt still gives 0 while ShownAt
// already gives 1; before the start both give 0.
TEST(TickRunTest, AnInputAtATicksEndActsAtThatTicksPumpWhileTheNextFrameIsAlreadyShown) {
  const TickRun run{At(1000), nanoseconds(100), 16, 1};
  for (const TickCase& c : std::vector<TickCase>{
           {500, 0, 0}, {1000, 0, 0}, {1001, 0, 0}, {1100, 0, 1}, {1101, 1, 1}, {1250, 2, 2}}) {
    EXPECT_EQ(run.TickAt(At(c.at_ns)), c.input_tick) << c.at_ns;
    EXPECT_EQ(run.ShownAt(At(c.at_ns)), c.shown_tick) << c.at_ns;
  }
  // From frame 16, two ticks on wraps round to frame 0.
  EXPECT_EQ(run.FrameOf(2), 0);
  EXPECT_EQ(run.FrameOf(18 * 1'000'000'000'000LL + 3), 1) << "long runs wrap without overflow";
  // Tick 1 starts at 1100 and ends at 1200, where tick 2 begins.
  EXPECT_EQ(run.EndOf(1), At(1200));
}

TEST(TickRunTest, TheNextChangeIsTheNextTickOrNeverWhenStopped) {
  const TickRun moving{At(1000), nanoseconds(100), 4, 17};
  // Before the start the first change is the start itself; at a tick's start it is the next tick,
  // strictly later.
  EXPECT_EQ(moving.NextChangeAfter(At(0)), At(1000));
  EXPECT_EQ(moving.NextChangeAfter(At(1000)), At(1100));
  EXPECT_EQ(moving.NextChangeAfter(At(1150)), At(1200));
  const TickRun stopped{At(1000), nanoseconds(100), 4, 0};
  EXPECT_EQ(stopped.NextChangeAfter(At(1150)), Clock::time_point::max());
}

}  // namespace
