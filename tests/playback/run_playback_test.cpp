// The playback loop driven through the scripted window system: start-up, ticks and pauses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "playback/pause_length.h"
#include "tests/support/fake_window_system.h"

namespace {

using std::chrono::microseconds;
using testing::ElementsAre;

TEST(RunPlaybackTest, ShowsFrameZeroWhileLoadingThenPlaysForwardAndWraps) {
  Viewer viewer;
  int shown_when_loading_pumps_began = -1;
  viewer.system.At(1,
                   [&](QOV&) { shown_when_loading_pumps_began = int(viewer.system.shown.size()); });
  viewer.Run(20);
  EXPECT_EQ(shown_when_loading_pumps_began, 1) << "frame 0 goes up before the first pump";
  EXPECT_EQ(viewer.system.shown.front(), 0);
  // Twenty ticks after loading show frames 1 to 17, then frame 0 again, then 1 and 2.
  EXPECT_THAT(viewer.TickFrames(),
              ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 0, 1, 2));
}

TEST(RunPlaybackTest, LoadingPumpsSeventeenTimesThenOncePerTickAfterTheStartingPause) {
  Viewer viewer;
  viewer.Run(3);
  // Loading takes kLoadingPumps pumps, then there is one pump per tick. Each tick lasts the
  // starting pause of 1 000 000 counts plus one microsecond.
  EXPECT_EQ(viewer.system.pumps, kLoadingPumps + 3);
  EXPECT_THAT(viewer.system.ticks,
              ElementsAre(TickLasting(1'000'001), TickLasting(1'000'001), TickLasting(1'000'001)));
}

TEST(RunPlaybackTest, FillsEveryFrameSlotFromItsHolder) {
  Viewer viewer;
  viewer.Run(1);
  for (int slot = 0; slot < kFrameCount; ++slot) {
    EXPECT_EQ(viewer.window.Frames[std::size_t(slot)], &viewer.window.Image(slot + 1)) << slot;
  }
}

TEST(RunPlaybackTest, FieldsWrittenDuringLoadingSurviveExceptPauseAndRunCommand) {
  Viewer viewer;
  // These fields are written at pump 4, while loading. Afterwards k and n are back to 1'000'000
  // and Running. The other fields keep these values, and the first tick shows frame 1.
  viewer.system.At(4, [](QOV& w) {
    w.k = 7;
    w.n = StepBackRequest;
    w.nm = 1;
    w.yyy = 3.5f;
    w.n1 = 2;
    w.m1 = 1;
    w.mm1 = 1;
  });
  viewer.Run(1);
  const QOV& w = viewer.window;
  EXPECT_EQ(w.k, 1'000'000);
  EXPECT_EQ(w.n, Running);
  EXPECT_EQ(w.nm, 1);
  EXPECT_EQ(w.yyy, 3.5f);
  EXPECT_EQ(w.n1, 2);
  EXPECT_EQ(w.m1, 1);
  EXPECT_EQ(w.mm1, 1);
  EXPECT_THAT(viewer.TickFrames(), ElementsAre(1));
}

struct PauseCase {
  double count;
  long long microseconds;
};

void PrintTo(const PauseCase& c, std::ostream* out) {
  *out << "count " << c.count;
}

class PauseTest : public testing::TestWithParam<PauseCase> {};

TEST_P(PauseTest, WaitsOneMicrosecondPerCountThenPumpsOnce) {
  Viewer viewer;
  // The script throws ScriptDone after the first pump. It is caught so that the pause's one tick
  // can be checked.
  viewer.system.StopAfterPump(1);
  try {
    viewer.window.Pause(GetParam().count);
  } catch (const FakeWindowSystem::ScriptDone&) {
  }
  EXPECT_THAT(viewer.system.ticks, ElementsAre(TickLasting(GetParam().microseconds)));
  EXPECT_EQ(viewer.system.pumps, 1);
}

// The expected lengths are count + 1 µs with the fraction dropped, never below zero: 2.5 gives 3,
// 0.25 gives 1, −0.5 gives 0, and −1e9 stays at 0.
INSTANTIATE_TEST_SUITE_P(Counts, PauseTest,
                         testing::Values(PauseCase{1'000'000, 1'000'001}, PauseCase{0, 1},
                                         PauseCase{2.5, 3}, PauseCase{0.25, 1}, PauseCase{-0.5, 0},
                                         PauseCase{-1, 0}, PauseCase{-1e9, 0}));

TEST(PauseLengthTest, HoldsAbsurdCountsAtACentury) {
  // 1e30 and 1e20 both come out as the same length, which is longer than 99 years.
  const auto century = PauseLength(1e30);
  EXPECT_EQ(century, PauseLength(1e20));
  EXPECT_GT(century, std::chrono::hours(24 * 365 * 99));
}

}  // namespace
