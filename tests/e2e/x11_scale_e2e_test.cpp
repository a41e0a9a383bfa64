// The X11 window on a desktop that publishes a scale of 2, either way desktops do: XSETTINGS from a
// settings daemon, or Xft.dpi in the resource database. The window is twice the size each way, its
// edge twice as wide, and it shows the detailed frames exactly.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "shell/picture_area.h"
#include "tests/e2e/capture.h"
#include "tests/e2e/private_x_server.h"
#include "tests/e2e/running_viewer.h"
#include "tests/e2e/scale_two_x_desktop.h"

namespace {

using Clock = std::chrono::steady_clock;

struct ScaleCase {
  const char* name;
  bool settings_daemon;  // XSETTINGS; otherwise the resource database
};

class X11ScaleE2eTest : public testing::TestWithParam<ScaleCase> {};

// Starts a settings daemon that publishes what a desktop at scale 2 does, and waits until it owns
// the screen's XSETTINGS selection.
void StartSettingsDaemon(std::optional<ViewerProcess>& daemon, XSession& x,
                         const std::string& display) {
  const std::string config = "/tmp/qov-xsettingsd-" + std::to_string(getpid());
  std::ofstream(config) << "Gdk/WindowScalingFactor 2\nXft/DPI 196608\n";
  daemon.emplace(std::map<std::string, std::string>{{"DISPLAY", display}}, "/usr/bin/xsettingsd",
                 std::vector<std::string>{"-c", config});
  const auto deadline = Clock::now() + 5s;
  while (x.SelectionOwner("_XSETTINGS_S0") == None && Clock::now() < deadline) {
    std::this_thread::sleep_for(5ms);
  }
  std::filesystem::remove(config);
}

TEST_P(X11ScaleE2eTest, ShowsTheDetailedFramesInAWindowOfTwiceTheSize) {
  const ScaleCase& c = GetParam();
  if (c.settings_daemon && !std::filesystem::exists("/usr/bin/xsettingsd")) {
    GTEST_SKIP() << "xsettingsd is not installed (apt-get install xsettingsd)";
  }
  PrivateXServer server(DenseScreen());
  XSession desktop(server.name().c_str());
  std::optional<ViewerProcess> daemon;
  if (c.settings_daemon) {
    StartSettingsDaemon(daemon, desktop, server.name());
    ASSERT_NE(desktop.SelectionOwner("_XSETTINGS_S0"), static_cast<Window>(None));
  } else {
    PublishResourceDpi(server.name(), 192);
  }

  RunningViewer viewer({{"DISPLAY", server.name()}});
  const XWindowAttributes attributes = viewer.x.Attributes(viewer.window);
  EXPECT_EQ(attributes.width, 2 * kClientWidth);
  EXPECT_EQ(attributes.height, 2 * kClientHeight);
  const XSizeHints hints = viewer.x.NormalHints(viewer.window);
  EXPECT_EQ(hints.min_width, 2 * kClientWidth);
  EXPECT_EQ(hints.max_width, 2 * kClientWidth);
  EXPECT_EQ(hints.min_height, 2 * kClientHeight);
  EXPECT_EQ(hints.max_height, 2 * kClientHeight);
  EXPECT_TRUE(HasSunkenEdge(viewer.x.Grab(viewer.window)));

  // Playing quickly (the pointer on the picture's bottom-right logical pixel), then stopped, then
  // every frame in turn, each exact against the detailed set.
  viewer.x.MovePointer(viewer.window, 2 * (kBorderWidth + 510), 2 * (kBorderWidth + 382));
  viewer.x.MovePointer(viewer.window, 2 * (kBorderWidth + 511), 2 * (kBorderWidth + 383));
  WatchSteps(viewer, 2, 2s);
  viewer.Type(XK_slash);
  int frame = WaitForStableFrame(viewer, 150ms, 3s);
  ASSERT_NE(frame, -1);
  for (int step = 0; step < kFrameCount; ++step) {
    frame = (frame + 1) % kFrameCount;
    viewer.Type(XK_period);
    ASSERT_TRUE(viewer.WaitForFrame(frame, 2s)) << "step " << step << " to frame " << frame;
  }
}

INSTANTIATE_TEST_SUITE_P(Desktops, X11ScaleE2eTest,
                         testing::Values(ScaleCase{"SettingsDaemon", true},
                                         ScaleCase{"ResourceDatabase", false}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
