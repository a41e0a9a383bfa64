// The native Wayland window on a dense output of a headless sway: the detailed frames exactly, at
// the output's own pixels, with an edge twice as wide; the other frame set taken up when the
// output's scale changes under the running window; and pointer positions in the same units at
// every scale.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "shell/picture_area.h"
#include "tests/e2e/wayland/screenshot.h"
#include "tests/e2e/wayland/sway_test_fixtures.h"

namespace {

class WaylandScaleTest : public WaylandWindowTest {};

// The shared-memory pools the viewer holds its frames in.
int FramePools(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  int pools = 0;
  for (std::string line; std::getline(maps, line);) {
    if (line.find("/memfd:qov-frames") != std::string::npos) ++pools;
  }
  return pools;
}

TEST_F(WaylandScaleTest, AtScaleTwoShowsEveryDetailedFrameExactlyInsideAFourPixelEdge) {
  compositor->SetOutputScale(2);
  WaylandViewer viewer(*compositor);  // returns once the detailed frame 1 is on the output
  const SwayWindow window = viewer.Window();
  EXPECT_EQ(window.width, kClientWidth);
  EXPECT_EQ(window.height, kClientHeight);
  const Capture capture = Screenshot(*compositor, window.x, window.y, window.width, window.height);
  ASSERT_EQ(capture.width, 2 * kClientWidth);
  EXPECT_TRUE(HasSunkenEdge(capture));

  int frame = Stop(viewer, *input);
  ASSERT_NE(frame, -1);
  for (int step = 0; step < kFrameCount; ++step) {
    frame = (frame + 1) % kFrameCount;
    input->TypeKey(KEY_DOT);
    ASSERT_TRUE(viewer.WaitForFrame(frame, 2s)) << "step " << step << " to frame " << frame;
  }
}

TEST_F(WaylandScaleTest, TakesUpTheOtherFrameSetWhenTheOutputScaleChangesAndLetsTheOldOneGo) {
  WaylandViewer viewer(*compositor);
  int frame = Stop(viewer, *input);
  ASSERT_NE(frame, -1);
  EXPECT_EQ(FramePools(viewer.process.pid()), 1);

  struct Switch {
    int scale;
    const char* shown;  // the frame set the scale calls for
    const char* left;   // the one it replaces
  };
  for (const Switch& to : {Switch{2, "detailed", "ordinary"}, Switch{1, "ordinary", "detailed"}}) {
    compositor->SetOutputScale(to.scale);
    EXPECT_TRUE(viewer.WaitForFrame(frame, 2s)) << "the " << to.shown << " frame " << frame;
    frame = (frame + 1) % kFrameCount;
    input->TypeKey(KEY_DOT);
    EXPECT_TRUE(viewer.WaitForFrame(frame, 2s)) << "the " << to.shown << " frame " << frame;
    EXPECT_EQ(FramePools(viewer.process.pid()), 1) << "the " << to.left << " frames are still held";
  }
}

// The output's scale changed during the one-second starting pause: the detailed frames are decoded
// while the window goes on with its duties, and are up before the pause ends; a key typed during
// the switch acts where the pause ends, as any key does. How fast the switch is belongs to the
// benchmark.
TEST_F(WaylandScaleTest, AScaleChangeInTheStartingPauseIsTakenUpAtOnceAndAKeyTypedMeanwhileActs) {
  WaylandViewer viewer(*compositor);  // returns as frame 1 goes up, at the start of the pause
  const auto paused = std::chrono::steady_clock::now();
  compositor->SetOutputScale(2);
  input->TypeKey(KEY_MINUS);
  // Captures spaced well apart: each one costs the compositor tens of milliseconds at scale 2.
  bool detailed = false;
  while (!detailed && std::chrono::steady_clock::now() - paused < 700ms) {
    std::this_thread::sleep_for(60ms);
    detailed = viewer.ShownFrame() == 1;
  }
  EXPECT_TRUE(detailed) << "the detailed frame 1 was not up within the pause";
  EXPECT_TRUE(viewer.WaitForFrame(17, 2s)) << "\"-\" typed during the switch did not run backward";
}

class WaylandPointerScaleTest : public WaylandScaleTest, public testing::WithParamInterface<int> {};

// Positions reach the handlers in logical pixels at every scale. On the picture's bottom-right
// logical pixel playback runs fast (a doubled position would lie off the picture and be dropped);
// in scrub mode a move one logical pixel up steps back (a halved one would not have moved).
TEST_P(WaylandPointerScaleTest, ThePictureLastLogicalPixelGivesTheSamePositionAtEveryScale) {
  compositor->SetOutputScale(GetParam());
  WaylandViewer viewer(*compositor);
  PlayQuickly(viewer, *input);
  const auto start = std::chrono::steady_clock::now();
  viewer.WaitForChanges(5, 1500ms);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms)
      << "the pointer on the last pixel did not speed playback up";

  int frame = Stop(viewer, *input);
  ASSERT_NE(frame, -1);
  input->Click();  // scrub mode
  input->MoveTo(viewer.ScreenX(kPictureWidth - 1), viewer.ScreenY(kPictureHeight - 2));
  frame = (frame + 1) % kFrameCount;
  ASSERT_TRUE(viewer.WaitForFrame(frame, 2s)) << "the first move in scrub mode steps forward";
  input->MoveTo(viewer.ScreenX(kPictureWidth - 1), viewer.ScreenY(kPictureHeight - 1));
  frame = (frame + 1) % kFrameCount;
  ASSERT_TRUE(viewer.WaitForFrame(frame, 2s)) << "a move one pixel down steps forward";
  input->MoveTo(viewer.ScreenX(kPictureWidth - 1), viewer.ScreenY(kPictureHeight - 2));
  frame = (frame + kFrameCount - 1) % kFrameCount;
  EXPECT_TRUE(viewer.WaitForFrame(frame, 2s)) << "a move one pixel up steps back";
}

INSTANTIATE_TEST_SUITE_P(Scales, WaylandPointerScaleTest, testing::Values(1, 2),
                         [](const auto& test) { return "Scale" + std::to_string(test.param); });

}  // namespace
