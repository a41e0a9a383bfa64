// What the eye sees at speed, read from the screen: each refresh shows the frames it spanned, each
// for its share of the time, so the engine blurs at the top-left, turns forward at the bottom-right
// and stands exactly on one frame when stopped.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "shell/picture_area.h"
#include "tests/e2e/frame_mix.h"
#include "tests/e2e/running_viewer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Puts the pointer on the picture's pixel and waits out the starting one-second pause, after
// which the speed it sets applies.
void PointAt(RunningViewer& viewer, int px, int py) {
  viewer.x.MovePointer(viewer.window, px + kBorderWidth - 1, py + kBorderWidth - 1);
  viewer.x.MovePointer(viewer.window, px + kBorderWidth, py + kBorderWidth);
  std::this_thread::sleep_for(1100ms);
}

// Grabs the window until `test` holds for a grab, or the timeout passes; the last grab's verdict.
template <typename Test>
bool Eventually(RunningViewer& viewer, std::chrono::milliseconds timeout, Test test) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (test(viewer.x.Grab(viewer.window))) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
}

TEST(MotionE2eTest, AtTheTopLeftEachRefreshIsTheEvenMixOfAllFrames) {
  RunningViewer viewer;
  PointAt(viewer, 0, 0);
  int levels = 255;
  EXPECT_TRUE(Eventually(viewer, 2s,
                         [&](const Capture& capture) {
                           levels = LevelsFromMix(capture, kEvenMix);
                           return levels <= 3;
                         }))
      << "the picture strays " << levels << " levels from the even mix";
  // And it stays so, refresh after refresh.
  for (int grab = 0; grab < 5; ++grab) {
    EXPECT_LE(LevelsFromMix(viewer.x.Grab(viewer.window), kEvenMix), 3) << "grab " << grab;
  }
}

TEST(MotionE2eTest, AtTheBottomRightEachRefreshMixesNeighboursAndMovesForward) {
  RunningViewer viewer;
  PointAt(viewer, 511, 383);
  // Each tick lasts 6.7 ms: a refresh of 16.7 ms spans two or three frames, and the next refresh
  // two or three frames on.
  const PairSteps steps =
      WatchPairs([&viewer] { return viewer.x.Grab(viewer.window); }, 20ms, 12, 10s);
  ASSERT_GE(steps.pairs, 6) << "captures too far apart to tell the direction";
  EXPECT_GE(steps.mixes, steps.pairs) << "most refreshes span more than one frame";
  EXPECT_GE(steps.forward, steps.pairs / 2) << "the picture stood still";
  EXPECT_EQ(steps.backward, 0) << steps.forward << " of " << steps.pairs << " forward";
}

TEST(MotionE2eTest, StoppedAtSpeedTheWindowShowsOneFrameExactly) {
  RunningViewer viewer;
  PointAt(viewer, 1, 1);
  viewer.Type(XK_slash);
  const int stopped = WaitForStableFrame(viewer, 150ms, 2s);
  EXPECT_NE(stopped, -1) << "no exact frame after stopping";
  viewer.Type(XK_period);
  EXPECT_EQ(WaitForStableFrame(viewer, 150ms, 2s), (stopped + 1) % kFrameCount);
}

}  // namespace
