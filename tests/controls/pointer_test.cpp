// Pointer moves, clicks and double-clicks through the real playback loop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/fake_window_system.h"

namespace {

using std::chrono::microseconds;
using testing::ElementsAre;

struct SpeedCase {
  const char* name;
  int px, py;          // offset from the picture's top-left pixel
  double k;            // the pause count the move sets
  long long pause_us;  // the pause that follows
};

void PrintTo(const SpeedCase& c, std::ostream* out) {
  *out << c.name;
}

class SpeedModeTest : public testing::TestWithParam<SpeedCase> {};

TEST_P(SpeedModeTest, PositionSetsThePause) {
  const SpeedCase& c = GetParam();
  Viewer viewer;
  viewer.system.At(TickPump(1), MoveToPixel(c.px, c.py));
  viewer.Run(2);
  EXPECT_NEAR(viewer.window.k, c.k, 0.5);
  EXPECT_THAT(viewer.system.ticks, ElementsAre(TickLasting(1'000'001), TickLasting(c.pause_us)));
  EXPECT_EQ(viewer.window.n, Running) << "speed mode changes only the pause";
}

INSTANTIATE_TEST_SUITE_P(Positions, SpeedModeTest,
                         testing::Values(SpeedCase{"TopLeft", 0, 0, 0, 1},
                                         SpeedCase{"TopEdge", 400, 0, 0, 1},
                                         SpeedCase{"LeftEdge", 0, 300, 0, 1},
                                         SpeedCase{"BottomRight", 511, 383, 6666.6, 6667},
                                         SpeedCase{"Centre", 256, 192, 1674.3, 1675},
                                         // While a button is held the pointer may leave the window.
                                         SpeedCase{"LeftOfTheWindow", -100, 200, -681.3, 0},
                                         SpeedCase{"AboveAndLeft", -100, -50, 170.3, 171}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(SpeedModeTest, KIsComputedAsXTimes30TimesYInSinglePrecision) {
  Viewer viewer;
  const float X = 9.87654f, Y = 3.21f;
  viewer.window.OnPointerMove(1, 1, X, Y);
  const float expected = X * 30.0f * Y;
  EXPECT_EQ(viewer.window.k, static_cast<double>(expected));
}

TEST(SpeedModeTest, AMoveDuringLoadingIsOverwrittenByPlaybackStart) {
  Viewer viewer;
  viewer.system.At(4, MoveToPixel(10, 10));
  viewer.Run(1);
  EXPECT_THAT(viewer.system.ticks, ElementsAre(TickLasting(1'000'001)));
}

TEST(ScrubModeTest, AClickAloneKeepsPlaybackRunning) {
  Viewer viewer;
  viewer.system.At(TickPump(2), Click());
  viewer.Run(5);
  EXPECT_EQ(viewer.window.nm, 1);
  EXPECT_THAT(viewer.TickFrames(), ElementsAre(1, 2, 3, 4, 5));
}

struct ScrubCase {
  const char* name;
  std::vector<float> ys;  // Y of the moves during the pause after tick 3 (frame 3)
  int frame;              // shown by tick 4, and kept after it
};

void PrintTo(const ScrubCase& c, std::ostream* out) {
  *out << c.name;
}

class ScrubMoveTest : public testing::TestWithParam<ScrubCase> {};

TEST_P(ScrubMoveTest, StopsAndStepsOneFrame) {
  Viewer viewer;
  viewer.system.At(TickPump(2), Click());
  viewer.system.At(TickPump(2), MoveToUnits(3, 7));  // the first move compares with 0: forward
  for (float Y : GetParam().ys) viewer.system.At(TickPump(3), MoveToUnits(5, Y));
  viewer.Run(5);
  // Tick 3 steps forward from frame 2 and stops; tick 4 steps again from frame 3.
  EXPECT_THAT(viewer.TickFrames(), ElementsAre(1, 2, 3, GetParam().frame, GetParam().frame));
  EXPECT_EQ(viewer.window.k, 10'000);
  EXPECT_EQ(viewer.window.yyy, GetParam().ys.back());
}

INSTANTIATE_TEST_SUITE_P(Moves, ScrubMoveTest,
                         testing::Values(ScrubCase{"Down", {9}, 4}, ScrubCase{"Level", {7}, 4},
                                         ScrubCase{"Up", {5}, 2},
                                         // Only the last of several moves in one pause acts.
                                         ScrubCase{"UpThenDown", {1, 2}, 4},
                                         ScrubCase{"DownThenUp", {12, 11}, 2}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ScrubModeTest, TheFirstMoveAfterADirectionKeyOnlyStops) {
  Viewer viewer;
  viewer.system.At(TickPump(4), Key('-'));           // ticks 5, 6: 2, 1
  viewer.system.At(TickPump(6), Click());            // tick 7: 0, still running backward
  viewer.system.At(TickPump(7), MoveToUnits(1, 4));  // tick 8 stops on 0
  viewer.system.At(TickPump(8), MoveToUnits(1, 5));  // tick 9 steps to 1
  viewer.Run(9);
  EXPECT_THAT(viewer.TickFrames(), ElementsAre(1, 2, 3, 4, 2, 1, 0, 0, 1));
}

TEST(ScrubModeTest, ASecondClickResumesTheInterruptedRunAndKeepsTheScrubPause) {
  Viewer viewer;
  viewer.system.At(TickPump(2), Click());
  viewer.system.At(TickPump(3), MoveToUnits(2, 5));  // tick 4 steps forward and stops
  viewer.system.At(TickPump(4), MoveToUnits(2, 3));  // tick 5 steps back
  viewer.system.At(TickPump(5), Click());            // running forward again
  viewer.Run(7);
  EXPECT_THAT(viewer.TickFrames(), ElementsAre(1, 2, 3, 4, 3, 4, 5));
  EXPECT_EQ(viewer.window.nm, 0);
  EXPECT_EQ(viewer.system.ticks.back(), TickLasting(10'001));
}

TEST(ScrubModeTest, ReentryComparesWithTheLastYOfThePreviousStay) {
  Viewer viewer;
  viewer.system.At(TickPump(1), Click());
  viewer.system.At(TickPump(1), MoveToUnits(2, 10));  // tick 2: 2, stopped
  viewer.system.At(TickPump(2), Click());             // back to running forward
  viewer.system.At(TickPump(3), Click());
  viewer.system.At(TickPump(3), MoveToUnits(2, 8));  // below the recorded 10: tick 4 steps back
  viewer.Run(5);
  EXPECT_THAT(viewer.TickFrames(), ElementsAre(1, 2, 3, 2, 2));
}

TEST(ScrubModeTest, AClickDuringLoadingLaterRestoresAStoppedState) {
  Viewer viewer;
  viewer.system.At(6, Click());
  viewer.system.At(TickPump(3), Click());
  viewer.Run(6);
  EXPECT_THAT(viewer.TickFrames(), ElementsAre(1, 2, 3, 3, 3, 3));
}

TEST(DoubleClickTest, TheClickBeforeItTogglesTheModeThenTheProgramEnds) {
  Viewer viewer;
  viewer.system.At(TickPump(2), Click());
  viewer.system.At(TickPump(2), DoubleClick());
  viewer.Run(6);
  EXPECT_EQ(viewer.window.nm, 1);
  EXPECT_EQ(viewer.system.ended_at_pump, TickPump(2));
  EXPECT_THAT(viewer.TickFrames(), ElementsAre(1, 2));
}

TEST(DoubleClickTest, DuringLoadingEndsTheProgramAtOnce) {
  Viewer viewer;
  viewer.system.At(2, DoubleClick());
  viewer.Run(6);
  EXPECT_EQ(viewer.system.ended_at_pump, 2);
  EXPECT_THAT(viewer.system.shown, ElementsAre(0));
}

}  // namespace
