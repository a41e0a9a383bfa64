// What the eye sees at speed in the Wayland window, read from sway's screen: the even mix of all
// frames at the top-left, mixes of neighbours moving forward at the bottom-right, one frame exactly
// when stopped.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "tests/e2e/frame_mix.h"
#include "tests/e2e/wayland/screenshot.h"
#include "tests/e2e/wayland/sway_test_fixtures.h"

namespace {

using WaylandMotionTest = WaylandWindowTest;

Capture Grab(const WaylandViewer& viewer) {
  const SwayWindow& window = viewer.window;
  return Screenshot(viewer.compositor, window.x, window.y, window.width, window.height);
}

// Puts the pointer on the picture's pixel and waits out the starting one-second pause, after
// which the speed it sets applies.
void PointAt(const WaylandViewer& viewer, VirtualInput& input, int px, int py) {
  input.MoveTo(viewer.ScreenX(px + 1), viewer.ScreenY(py + 1));
  input.MoveTo(viewer.ScreenX(px), viewer.ScreenY(py));
  std::this_thread::sleep_for(1100ms);
}

TEST_F(WaylandMotionTest, AtTheTopLeftEachRefreshIsTheEvenMixOfAllFrames) {
  WaylandViewer viewer(*compositor);
  PointAt(viewer, *input, 0, 0);
  int levels = 255;
  for (const auto deadline = std::chrono::steady_clock::now() + 2s;
       std::chrono::steady_clock::now() < deadline;) {
    levels = LevelsFromMix(Grab(viewer), kEvenMix);
    if (levels <= 3) break;
  }
  EXPECT_LE(levels, 3) << "levels from the even mix";
  for (int grab = 0; grab < 5; ++grab) {
    EXPECT_LE(LevelsFromMix(Grab(viewer), kEvenMix), 3) << "grab " << grab;
  }
}

TEST_F(WaylandMotionTest, AtTheBottomRightEachRefreshMixesNeighboursAndMovesForward) {
  WaylandViewer viewer(*compositor);
  PointAt(viewer, *input, 511, 383);
  const PairSteps steps = WatchPairs([&viewer] { return Grab(viewer); }, 0ms, 12, 10s);
  ASSERT_GE(steps.pairs, 6) << "captures too far apart to tell the direction";
  EXPECT_GE(steps.mixes, steps.pairs) << "most refreshes span more than one frame";
  EXPECT_GE(steps.forward, steps.pairs / 2) << "the picture stood still";
  EXPECT_EQ(steps.backward, 0) << steps.forward << " of " << steps.pairs << " forward";
}

TEST_F(WaylandMotionTest, StoppedAtSpeedTheWindowShowsOneFrameExactly) {
  WaylandViewer viewer(*compositor);
  const int stopped = Stop(viewer, *input);
  ASSERT_NE(stopped, -1) << "no exact frame after stopping";
  input->TypeKey(KEY_DOT);
  EXPECT_EQ(viewer.WaitForStableFrame(150ms, 2s), (stopped + 1) % kFrameCount);
}

}  // namespace
