// The real viewer in an X server: its window, its picture, its timing and how it ends.
#include <X11/keysym.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <thread>

#include "shell/window_title.h"
#include "tests/e2e/running_viewer.h"

namespace {

using Clock = std::chrono::steady_clock;

// The size is fixed: attributes and size hints all give 516×386, with min equal to max. The thread
// count is read from the process's status.
TEST(ViewerWindowTest, HasItsTitleSizeOneThreadAndASunkenEdge) {
  RunningViewer viewer;
  EXPECT_EQ(viewer.x.Property(viewer.window, "WM_NAME", "STRING"), kWindowTitle);
  EXPECT_EQ(viewer.x.Property(viewer.window, "_NET_WM_NAME", "UTF8_STRING"), kWindowTitle);
  EXPECT_EQ(viewer.process.StatusValue("Threads"), 1);

  const XWindowAttributes attributes = viewer.x.Attributes(viewer.window);
  EXPECT_EQ(attributes.width, 516);
  EXPECT_EQ(attributes.height, 386);
  const XSizeHints hints = viewer.x.NormalHints(viewer.window);
  EXPECT_TRUE((hints.flags & PMinSize) && (hints.flags & PMaxSize));
  EXPECT_EQ(hints.min_width, 516);
  EXPECT_EQ(hints.max_width, 516);
  EXPECT_EQ(hints.min_height, 386);
  EXPECT_EQ(hints.max_height, 386);

  // Waits until some frame is recognised in the window, so the edge is checked on a drawn picture.
  ASSERT_NE(viewer.WaitForFrameOtherThan(-1, 2s), -1);
  const Capture capture = viewer.x.Grab(viewer.window);
  EXPECT_TRUE(HasSunkenEdge(capture));
}

// The clock starts before the constructor, which itself waits for frame 1. The one-second bound
// therefore covers starting, loading and the first frame.
TEST(ViewerPlaybackTest, ShowsFrameOneRightAfterLoadingThenOneFramePerSecond) {
  const auto started = Clock::now();
  RunningViewer viewer;
  ASSERT_TRUE(viewer.WaitForFrame(1, 1500ms)) << "shown: " << viewer.ShownFrame();
  const auto frame1 = Clock::now();
  EXPECT_LT(frame1 - started, 1s) << "frame 1 comes right after loading, not after a pause";
  ASSERT_TRUE(viewer.WaitForFrame(2, 2s));
  const auto frame2 = Clock::now();
  ASSERT_TRUE(viewer.WaitForFrame(3, 2s));
  const auto frame3 = Clock::now();
  // 900 to 1150 ms per frame. The upper bound leaves room for the polling delay of WaitForFrame.
  EXPECT_THAT((frame2 - frame1) / 1ms, testing::AllOf(testing::Ge(900), testing::Le(1150)));
  EXPECT_THAT((frame3 - frame2) / 1ms, testing::AllOf(testing::Ge(900), testing::Le(1150)));
}

// `name` is used both by PrintTo and by the generated test name. `end` is the command that should
// end the viewer.
struct EndingCase {
  const char* name;
  void (*end)(RunningViewer&);
};

void PrintTo(const EndingCase& c, std::ostream* out) {
  *out << c.name;
}

class ViewerEndingTest : public testing::TestWithParam<EndingCase> {};

TEST_P(ViewerEndingTest, EndsWithinOneTickWithStatusZero) {
  RunningViewer viewer;
  // Waits for frame 1 so the command arrives during playback rather than while loading.
  ASSERT_TRUE(viewer.WaitForFrame(1, 1500ms));
  GetParam().end(viewer);
  // stderr is printed with a wrong status. The exit must also leave stderr empty.
  EXPECT_EQ(viewer.process.WaitForExit(1200ms), 0) << viewer.process.Stderr();
  EXPECT_EQ(viewer.process.Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ViewerEndingTest,
    testing::Values(EndingCase{"CloseCommand",
                               [](RunningViewer& v) { v.x.RequestClose(v.window); }},
                    EndingCase{"Sigterm", [](RunningViewer& v) { v.process.Signal(SIGTERM); }},
                    EndingCase{"Sigint", [](RunningViewer& v) { v.process.Signal(SIGINT); }},
                    EndingCase{"Escape", [](RunningViewer& v) { v.Type(XK_Escape); }},
                    EndingCase{"DoubleClick",
                               [](RunningViewer& v) {
                                 // Two clicks at the same place inside the window make the
                                 // double-click.
                                 v.x.MovePointer(v.window, 100, 100);
                                 v.x.ClickButton(1);
                                 v.x.ClickButton(1);
                               }}),
    [](const auto& test) { return std::string(test.param.name); });

// `environment` is passed to the viewer process, and `message` is the prefix its stderr must start
// with.
struct FailureCase {
  const char* name;
  std::map<std::string, std::string> environment;
  const char* message;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
  *out << c.name;
}

class ViewerFailureTest : public testing::TestWithParam<FailureCase> {};

// Uses ViewerProcess directly, since RunningViewer throws when no window appears. The output must
// be exactly one line, ending in a newline.
TEST_P(ViewerFailureTest, PrintsOneLineAndExitsOne) {
  ViewerProcess process(GetParam().environment);
  EXPECT_EQ(process.WaitForExit(1s), 1);
  const std::string error = process.Stderr();
  EXPECT_THAT(error, testing::StartsWith(GetParam().message));
  EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
  EXPECT_EQ(error.back(), '\n');
}

// NoDisplay empties both display variables. For DisplayRefuses only the prefix up to the display
// name and colon is checked, so the reason that follows may vary.
INSTANTIATE_TEST_SUITE_P(
    Displays, ViewerFailureTest,
    testing::Values(FailureCase{"NoDisplay",
                                {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}},
                                "qov: no display: neither DISPLAY nor WAYLAND_DISPLAY is set"},
                    FailureCase{"DisplayRefuses",
                                {{"DISPLAY", ":1999"}},
                                "qov: cannot open display ':1999': "}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
