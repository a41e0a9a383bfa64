// The real viewer steered with real keys and pointer input through XTEST.
#include <X11/keysym.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "shell/picture_area.h"
#include "tests/e2e/running_viewer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Client-area coordinates of a pixel of the picture.
constexpr int ClientX(int px) {
  return px + kBorderWidth;
}
constexpr int ClientY(int py) {
  return py + kBorderWidth;
}

// Moves the pointer onto the picture in two steps, so that a move is reported even when it
// already rested there, and waits until playback has taken up the new speed.
void MovePointerAndWait(RunningViewer& viewer, int px, int py) {
  viewer.x.MovePointer(viewer.window, ClientX(px - 1), ClientY(py - 1));
  viewer.x.MovePointer(viewer.window, ClientX(px), ClientY(py));
  WatchSteps(viewer, 2, 2s);
}

// The pointer on the picture's bottom-right pixel makes each tick last about 6.7 ms.
void PlayQuickly(RunningViewer& viewer) {
  MovePointerAndWait(viewer, 511, 383);
}

TEST(KeyboardE2eTest, StopThenStepForwardAndBack) {
  RunningViewer viewer;
  PlayQuickly(viewer);
  viewer.Type(XK_slash);
  const int stopped = WaitForStableFrame(viewer, 150ms, 2s);
  ASSERT_NE(stopped, -1);
  int expected = stopped;
  for (KeySym key : std::initializer_list<KeySym>{XK_asterisk, XK_space, XK_period, XK_slash,
                                                  XK_KP_Multiply, XK_KP_Divide}) {
    expected = (expected + (key == XK_slash || key == XK_KP_Divide ? 17 : 1)) % kFrameCount;
    viewer.Type(key);
    EXPECT_TRUE(viewer.WaitForFrame(expected, 1s)) << "after keysym " << key;
    EXPECT_EQ(WaitForStableFrame(viewer, 100ms, 1s), expected) << "after keysym " << key;
  }
}

struct DirectionCase {
  const char* name;
  KeySym key;
  bool forward;
};

void PrintTo(const DirectionCase& c, std::ostream* out) {
  *out << c.name;
}

class DirectionE2eTest : public testing::TestWithParam<DirectionCase> {};

TEST_P(DirectionE2eTest, SetsTheDirectionOfPlay) {
  RunningViewer viewer;
  PlayQuickly(viewer);
  // Start from the opposite direction so that the key has something to change.
  viewer.Type(GetParam().forward ? XK_minus : XK_plus);
  WatchSteps(viewer, 3, 2s);
  viewer.Type(GetParam().key);
  WatchSteps(viewer, 2, 2s);  // the change takes effect on the next tick
  const Steps steps = WatchSteps(viewer, 10, 3s);
  EXPECT_EQ(GetParam().forward ? steps.forward : steps.backward, 10)
      << steps.forward << " forward, " << steps.backward << " backward";
}

INSTANTIATE_TEST_SUITE_P(Keys, DirectionE2eTest,
                         testing::Values(DirectionCase{"Minus", KeySym{XK_minus}, false},
                                         DirectionCase{"KeypadMinus", KeySym{XK_KP_Subtract},
                                                       false},
                                         DirectionCase{"Plus", KeySym{XK_plus}, true},
                                         DirectionCase{"KeypadPlus", KeySym{XK_KP_Add}, true},
                                         DirectionCase{"Comma", KeySym{XK_comma}, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(PointerE2eTest, ScrubModeStepsWithVerticalMotionAndASecondClickResumes) {
  RunningViewer viewer;
  MovePointerAndWait(viewer, 200, 100);
  viewer.x.ClickButton(1);
  viewer.x.MovePointer(viewer.window, ClientX(200), ClientY(120));  // down: step forward, stop
  const int stopped = WaitForStableFrame(viewer, 200ms, 2s);
  ASSERT_NE(stopped, -1);
  viewer.x.MovePointer(viewer.window, ClientX(200), ClientY(140));  // down
  EXPECT_EQ(WaitForStableFrame(viewer, 200ms, 2s), (stopped + 1) % kFrameCount);
  viewer.x.MovePointer(viewer.window, ClientX(200), ClientY(130));  // up
  EXPECT_EQ(WaitForStableFrame(viewer, 200ms, 2s), stopped);
  viewer.x.MovePointer(viewer.window, ClientX(200), ClientY(90));  // up
  EXPECT_EQ(WaitForStableFrame(viewer, 200ms, 2s), (stopped + 17) % kFrameCount);

  viewer.x.ClickButton(1);  // the interrupted run goes on, forward
  const Steps steps = WatchSteps(viewer, 5, 3s);
  EXPECT_EQ(steps.forward, 5) << steps.backward << " backward";
}

// Over the edge a move would give a tiny pause (both coordinates negative), so playback would race;
// it is not delivered, and the starting one-second pause stays.
TEST(PointerE2eTest, MovesOverTheEdgeAreNotDelivered) {
  RunningViewer viewer;
  for (int step = 0; step < 3; ++step) viewer.x.MovePointer(viewer.window, step % 2, 1 - step % 2);
  std::this_thread::sleep_for(1200ms);  // past the pause during which the moves came
  const Steps steps = WatchSteps(viewer, 10, 800ms);
  EXPECT_LE(steps.forward + steps.backward, 1);
}

// The pointer rests on the picture before the window appears, so its first move is handled while
// the frames load and playback keeps the starting one-second pause.
TEST(PointerE2eTest, TwoClicksInOneLongPauseAreTwoClicksNotADoubleClick) {
  XSession().MovePointerOnScreen(512, 384);  // the window opens centred on a 1024 x 768 screen
  RunningViewer viewer;
  ASSERT_TRUE(viewer.WaitForFrame(1, 1500ms));
  const auto frame1 = Clock::now();
  ASSERT_TRUE(viewer.WaitForFrame(2, 1500ms));
  ASSERT_GE(Clock::now() - frame1, 900ms) << "the pointer's first move came after loading";
  std::this_thread::sleep_for(100ms);  // early in the pause that shows frame 2
  viewer.x.ClickButton(1);             // enters scrub mode
  std::this_thread::sleep_for(700ms);
  viewer.x.ClickButton(1);  // leaves it again: a double-click would end the program
  EXPECT_FALSE(viewer.process.WaitForExit(1500ms).has_value()) << "taken for a double-click";
  EXPECT_TRUE(viewer.WaitForFrame(4, 1500ms)) << "playback runs on at one frame a second";
}

}  // namespace
