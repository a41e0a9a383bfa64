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

constexpr MixShares kEvenMix = [] {
  MixShares shares{};
  for (double& share : shares) share = 1.0 / kFrameCount;
  return shares;
}();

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
  int mixes = 0, forward = 0, backward = 0;
  double previous = -1;
  auto previous_at = std::chrono::steady_clock::now();
  for (int grab = 0; grab < 40; ++grab) {
    const MixShares shares = FitShares(Grab(viewer));
    const auto at = std::chrono::steady_clock::now();
    if (Spread(shares) > 1.3) ++mixes;
    const double centre = CycleCentre(shares);
    if (previous >= 0 && at - previous_at <= kStepWatchGap) {
      const double ahead = std::remainder(centre - previous, kFrameCount);
      if (ahead > 0.25) ++forward;
      if (ahead < -0.25) {
        ++backward;
        ADD_FAILURE() << "from " << previous << " back to " << centre;
      }
    }
    previous = centre;
    previous_at = at;
  }
  EXPECT_GE(mixes, 15) << "most refreshes span more than one frame";
  EXPECT_GE(forward, 8);
  EXPECT_EQ(backward, 0) << forward << " forward";
}

TEST_F(WaylandMotionTest, StoppedAtSpeedTheWindowShowsOneFrameExactly) {
  WaylandViewer viewer(*compositor);
  const int stopped = Stop(viewer, *input);
  ASSERT_NE(stopped, -1) << "no exact frame after stopping";
  input->TypeKey(KEY_DOT);
  EXPECT_EQ(viewer.WaitForStableFrame(150ms, 2s), (stopped + 1) % kFrameCount);
}

}  // namespace
