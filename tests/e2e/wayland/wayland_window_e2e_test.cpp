// The native Wayland window seen from outside, in a headless sway of the test's own: what the
// window tells the compositor, its picture and timing, real keys and pointer input through sway's
// virtual devices, its answers during the pause, how it ends, and how it fails with no compositor.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <set>
#include <thread>

#include "shell/picture_area.h"
#include "shell/window_title.h"
#include "tests/e2e/wayland/nested_weston.h"
#include "tests/e2e/wayland/ping_log.h"
#include "tests/e2e/wayland/private_compositor.h"
#include "tests/e2e/wayland/screenshot.h"
#include "tests/e2e/wayland/seatless_weston.h"
#include "tests/e2e/wayland/sway_test_fixtures.h"
#include "tests/e2e/wayland/virtual_input.h"
#include "tests/e2e/wayland/wayland_viewer.h"

namespace {

using Clock = std::chrono::steady_clock;

TEST_F(WaylandWindowTest, FloatsAtItsOneSizeWithItsTitleAppIdSunkenEdgeAndOneThread) {
  WaylandViewer viewer(*compositor);
  const SwayWindow window = viewer.Window();
  EXPECT_EQ(window.title, kWindowTitle);
  EXPECT_EQ(window.app_id, "org.qov.qov");
  EXPECT_EQ(window.width, 516);
  EXPECT_EQ(window.height, 386);
  EXPECT_TRUE(window.floating) << "sway floats a window whose least and largest sizes are one";
  EXPECT_EQ(viewer.process.StatusValue("Threads"), 1);

  const Capture capture = Screenshot(*compositor, window.x, window.y, 516, 386);
  EXPECT_TRUE(HasSunkenEdge(capture));
}

TEST_F(WaylandWindowTest, ShowsFrameOneRightAfterLoadingThenOneFramePerSecondForward) {
  const auto started = Clock::now();
  WaylandViewer viewer(*compositor);  // returns once frame 1 is on the screen
  const auto frame1 = Clock::now();
  EXPECT_LT(frame1 - started, 1s) << "frame 1 comes right after loading, not after a pause";
  ASSERT_TRUE(viewer.WaitForFrame(2, 2s)) << "shown: " << viewer.ShownFrame();
  const auto frame2 = Clock::now();
  ASSERT_TRUE(viewer.WaitForFrame(3, 2s)) << "shown: " << viewer.ShownFrame();
  const auto frame3 = Clock::now();
  EXPECT_THAT((frame2 - frame1) / 1ms, testing::AllOf(testing::Ge(900), testing::Le(1150)));
  EXPECT_THAT((frame3 - frame2) / 1ms, testing::AllOf(testing::Ge(900), testing::Le(1150)));
}

// A key as typed on a US keyboard, and how many frames it moves the stopped animation on.
struct StepKey {
  const char* name;
  std::uint32_t code;  // evdev
  bool shifted;
  int step;  // 17: one frame back
};

constexpr StepKey kStepKeys[] = {
    {"asterisk (Shift+8)", KEY_8, true, 1},
    {"space", KEY_SPACE, false, 1},
    {"period", KEY_DOT, false, 1},
    {"slash", KEY_SLASH, false, 17},
    {"keypad asterisk", KEY_KPASTERISK, false, 1},
    {"keypad slash", KEY_KPSLASH, false, 17},
};

TEST_F(WaylandWindowTest, SlashStopsAndEachStepKeyMovesTheStoppedAnimationOneFrame) {
  WaylandViewer viewer(*compositor);
  int expected = Stop(viewer, *input, 2s);
  ASSERT_NE(expected, -1) << "\"/\" did not stop playback";
  for (const StepKey& key : kStepKeys) {
    expected = (expected + key.step) % kFrameCount;
    input->TypeKey(key.code, key.shifted);
    EXPECT_TRUE(viewer.WaitForFrame(expected, 1s)) << "after " << key.name;
    EXPECT_EQ(viewer.WaitForStableFrame(100ms, 1s), expected) << "after " << key.name;
  }
}

// sway tells its clients to repeat a held key after 600 ms, 25 times a second.
TEST_F(WaylandWindowTest, AHeldStepKeyRepeatsAfterTheDelayAndStopsWhenReleased) {
  WaylandViewer viewer(*compositor);
  const int stopped = Stop(viewer, *input, 2s);
  ASSERT_NE(stopped, -1);

  input->KeyDown(KEY_LEFTSHIFT);
  input->KeyDown(KEY_8);  // "*"
  const auto pressed = Clock::now();
  const int first = (stopped + 1) % kFrameCount;
  EXPECT_TRUE(viewer.WaitForFrame(first, 300ms)) << "the press itself did not step";
  std::this_thread::sleep_until(pressed + 450ms);
  EXPECT_EQ(viewer.ShownFrame(), first) << "repeated before the delay";
  EXPECT_NE(viewer.WaitForFrameOtherThan(first, 900ms), -1) << "no repeat while held";
  std::this_thread::sleep_until(pressed + 1500ms);
  input->KeyUp(KEY_8);
  input->KeyUp(KEY_LEFTSHIFT);
  EXPECT_NE(viewer.WaitForStableFrame(300ms, 2s), -1) << "repeats went on after the release";
}

struct EndingCase {
  const char* name;
  void (*end)(const WaylandViewer&, VirtualInput&);
};

void PrintTo(const EndingCase& c, std::ostream* out) {
  *out << c.name;
}

class WaylandEndingTest : public WaylandWindowTest,
                          public testing::WithParamInterface<EndingCase> {};

TEST_P(WaylandEndingTest, EndsWithStatusZeroAndSaysNothing) {
  WaylandViewer viewer(*compositor);
  GetParam().end(viewer, *input);
  EXPECT_EQ(viewer.process.WaitForExit(1500ms), 0) << viewer.process.Stderr();
  EXPECT_EQ(viewer.process.Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Commands, WaylandEndingTest,
    testing::Values(EndingCase{"Escape", [](const WaylandViewer&,
                                            VirtualInput& input) { input.TypeKey(KEY_ESC); }},
                    EndingCase{"DoubleClick",
                               [](const WaylandViewer& viewer, VirtualInput& input) {
                                 input.MoveTo(viewer.ScreenX(100), viewer.ScreenY(100));
                                 input.Click();
                                 input.Click();
                               }},
                    EndingCase{"CloseRequest", [](const WaylandViewer& viewer,
                                                  VirtualInput&) { viewer.RequestClose(); }}),
    [](const auto& test) { return std::string(test.param.name); });

// The pointer moving into the window from outside sets the speed, as its moves inside do: the
// compositor reports that move as the pointer's entry alone.
TEST_F(WaylandWindowTest, ThePointerMovingInFromOutsideSetsTheSpeed) {
  WaylandViewer viewer(*compositor);
  input->MoveTo(viewer.ScreenX(511), viewer.ScreenY(383) + 40);  // below the window
  input->MoveTo(viewer.ScreenX(511), viewer.ScreenY(383));
  viewer.WaitForChanges(1, 2s);  // the one-second pause under way ends first
  const auto start = Clock::now();
  viewer.WaitForChanges(5, 2s);
  EXPECT_LT(Clock::now() - start, 1s) << "playback kept its one frame a second";
}

// Clicks are told apart by the times the compositor gave them, not by when the viewer reads them
// at the end of the pause.
TEST_F(WaylandWindowTest, TwoClicksInTheStartingPauseAreTwoClicksNotADoubleClick) {
  input->MoveTo(512, 384);            // the middle of the output, where sway centres the window
  WaylandViewer viewer(*compositor);  // frame 1 is up: its one-second pause has begun
  ASSERT_TRUE(IsOverPicture(512 - viewer.ScreenX(0), 384 - viewer.ScreenY(0)));
  std::this_thread::sleep_for(100ms);
  input->Click();  // enters scrub mode
  std::this_thread::sleep_for(700ms);
  input->Click();  // leaves it again
  EXPECT_FALSE(viewer.process.WaitForExit(1s).has_value()) << "taken for a double-click";
  // Out of scrub mode a move sets the speed and playback runs on; in it, the move would step
  // one frame and stop there.
  PlayQuickly(viewer, *input);
  const auto start = Clock::now();
  viewer.WaitForChanges(3, 1s);
  EXPECT_LT(Clock::now() - start, 1s) << "playback stopped: one of the clicks was lost";
}

// Waits until the viewer's log (WAYLAND_DEBUG) holds the text; false after the timeout.
bool WaitForLogged(const ViewerProcess& viewer, const std::string& text,
                   std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (viewer.Stderr().find(text) == std::string::npos) {
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

class WaylandLaunchTest : public WaylandWindowTest,
                          public testing::WithParamInterface<const char*> {};

// A launcher's busy indication ends when the window, once it shows its first picture, is
// activated with the launcher's token, whichever variable brought it.
TEST_P(WaylandLaunchTest, EndsTheLaunchersBusyIndicationOnceItsPictureIsUp) {
  auto environment = compositor->Environment();
  environment[GetParam()] = "qov-test-token";
  environment["WAYLAND_DEBUG"] = "1";
  ViewerProcess viewer(environment);
  ASSERT_TRUE(WaitForLogged(viewer, ".activate(\"qov-test-token\"", 3s)) << viewer.Stderr();
  const std::string log = viewer.Stderr();
  EXPECT_LT(log.find(".attach("), log.find(".activate(")) << "activated before its picture";
}

INSTANTIATE_TEST_SUITE_P(Variables, WaylandLaunchTest,
                         testing::Values("XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"));

// sway pings a client only as its window is made; weston's desktop shell pings it each time the
// pointer enters its window, so the viewer runs in a weston inside the sway for this.
TEST_F(WaylandWindowTest, AnswersPingsAtOnceDuringTheStartingPause) {
  const std::string missing = NestedWeston::MissingTools();
  if (!missing.empty()) GTEST_SKIP() << missing;
  NestedWeston weston(*compositor);
  input->MoveTo(weston.OutsideX(), weston.OutsideY());
  auto environment = weston.Environment();
  environment["WAYLAND_DEBUG"] = "1";
  ViewerProcess viewer(environment);
  ASSERT_TRUE(WaitForLogged(viewer, ".attach(", 3s)) << "no picture came: " << viewer.Stderr();
  std::this_thread::sleep_for(200ms);  // past loading: frame 1 has begun its one-second pause

  input->MoveTo(weston.InsideX(), weston.InsideY());
  const LogStamp entered = LogClockNow();
  std::this_thread::sleep_for(300ms);
  ASSERT_FALSE(viewer.WaitForExit(0ms).has_value()) << viewer.Stderr();
  // Read while the pause still runs: a viewer that answered only between ticks would have sent no
  // pong yet. The log stamps a ping when the viewer handles it, not when it came, so the answer is
  // timed from the pointer's entry.
  const std::vector<LoggedPing> pings = PingsIn(viewer.Stderr());
  const auto answered_soon = [entered](const LoggedPing& ping) {
    return ping.answered_at && LogStamp(*ping.answered_at - entered) < 100'000;
  };
  EXPECT_TRUE(std::any_of(pings.begin(), pings.end(), answered_soon))
      << "no pong within 100 ms of the pointer's entry; pings seen: " << pings.size();
}

TEST_F(WaylandSeatlessTest, PlaysWithoutInputDevicesAndEndsOnTheCloseRequest) {
  WaylandViewer viewer(*compositor);
  EXPECT_TRUE(viewer.WaitForFrame(2, 2s)) << "shown: " << viewer.ShownFrame();
  viewer.RequestClose();
  EXPECT_EQ(viewer.process.WaitForExit(2s), 0) << viewer.process.Stderr();
  EXPECT_EQ(viewer.process.Stderr(), "");
}

// weston's headless backend offers no seat at all: the viewer plays on, without input.
TEST_F(WaylandSeatlessTest, PlaysWhereTheCompositorOffersNoSeat) {
  const std::string missing = NestedWeston::MissingTools();
  if (!missing.empty()) GTEST_SKIP() << missing;
  SeatlessWeston weston(*compositor);
  auto environment = weston.Environment();
  environment["WAYLAND_DEBUG"] = "1";
  ViewerProcess viewer(environment);
  std::this_thread::sleep_for(1500ms);  // past frame 1's one-second pause
  ASSERT_FALSE(viewer.WaitForExit(0ms).has_value()) << viewer.Stderr();
  const std::string log = viewer.Stderr();
  EXPECT_EQ(log.find("wl_seat"), std::string::npos) << "the compositor offered a seat after all";
  // The window's buffer with frame 0, then frames 1 and 2 over it, each its own box's buffer.
  std::set<std::string> buffers;
  const std::regex attach(R"(attach\((wl_buffer@\d+))");
  for (auto match = std::sregex_iterator(log.begin(), log.end(), attach);
       match != std::sregex_iterator(); ++match) {
    buffers.insert((*match)[1]);
  }
  EXPECT_GE(buffers.size(), 3u) << log;
  viewer.Signal(SIGTERM);
  EXPECT_EQ(viewer.WaitForExit(2s), 0);
}

struct FailureCase {
  const char* name;
  std::map<std::string, std::string> environment;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
  *out << c.name;
}

class WaylandFailureTest : public testing::TestWithParam<FailureCase> {};

// libwayland has its own complaints about a missing runtime folder; only the viewer's line shows.
TEST_P(WaylandFailureTest, ExitsOneWithOneLineOfItsOwn) {
  ViewerProcess viewer(GetParam().environment);
  EXPECT_EQ(viewer.WaitForExit(2s), 1);
  EXPECT_THAT(viewer.Stderr(), testing::MatchesRegex("qov: [^\n]+\n"));
}

INSTANTIATE_TEST_SUITE_P(NoCompositor, WaylandFailureTest,
                         testing::Values(FailureCase{"NoSuchSocket",
                                                     {{"WAYLAND_DISPLAY", "qov-no-such-compositor"},
                                                      {"XDG_RUNTIME_DIR", "/tmp"},
                                                      {"DISPLAY", ""}}},
                                         FailureCase{"NoRuntimeFolder",
                                                     {{"WAYLAND_DISPLAY", "wayland-1"},
                                                      {"XDG_RUNTIME_DIR", ""},
                                                      {"DISPLAY", ""}}}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
