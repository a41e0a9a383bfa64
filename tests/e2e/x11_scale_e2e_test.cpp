// The X11 window on a desktop that publishes a scale of 2, either way desktops do: XSETTINGS from a
// settings daemon, or Xft.dpi in the resource database. The window is twice the size each way, its
// edge twice as wide, and it shows the detailed frames exactly; and it follows a change of the
// desktop's scale while it runs.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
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

struct LiveScaleCase {
  const char* name;
  bool settings_daemon;  // XSETTINGS; otherwise the resource database
  bool window_manager;   // openbox, which checks a new size against the size hints
};

// A desktop's scale, published while the viewer runs: by a settings daemon that reads its
// configuration again on SIGHUP, or in the resource database.
class PublishedScale {
 public:
  PublishedScale(const std::string& display, bool settings_daemon)
      : display_(display), settings_daemon_(settings_daemon) {}
  ~PublishedScale() { std::filesystem::remove(config_); }

  void Set(int scale, XSession& x) {
    if (!settings_daemon_) {
      PublishResourceDpi(display_, 96 * scale);
      return;
    }
    std::ofstream(config_) << "Gdk/WindowScalingFactor " << scale << "\nXft/DPI "
                           << 96 * 1024 * scale << "\n";
    if (daemon_) {
      kill(daemon_->pid(), SIGHUP);
      return;
    }
    daemon_.emplace(std::map<std::string, std::string>{{"DISPLAY", display_}},
                    "/usr/bin/xsettingsd", std::vector<std::string>{"-c", config_});
    const auto deadline = Clock::now() + 5s;
    while (x.SelectionOwner("_XSETTINGS_S0") == None && Clock::now() < deadline) {
      std::this_thread::sleep_for(5ms);
    }
  }

 private:
  std::string display_;
  bool settings_daemon_;
  std::string config_ = "/tmp/qov-xsettingsd-live-" + std::to_string(getpid());
  std::optional<ViewerProcess> daemon_;
};

class X11LiveScaleE2eTest : public testing::TestWithParam<LiveScaleCase> {};

// The desktop's scale changed during the starting pause, then back: each time the window takes the
// set's size and hints, its icon and its frames while the pause still runs; a key typed during the
// switch acts where the pause ends; pointer positions stay in the picture's units. How fast the
// switch is belongs to the benchmark: here it only has to come before the pause ends.
TEST_P(X11LiveScaleE2eTest, FollowsTheDesktopsScaleWhileRunning) {
  const LiveScaleCase& c = GetParam();
  for (const char* program : {"/usr/bin/xsettingsd", "/usr/bin/openbox"}) {
    if ((c.settings_daemon || c.window_manager) && !std::filesystem::exists(program)) {
      GTEST_SKIP() << program << " is not installed";
    }
  }
  PrivateXServer server(DenseScreen());
  XSession desktop(server.name().c_str());
  std::optional<ViewerProcess> window_manager;
  if (c.window_manager) {
    window_manager.emplace(std::map<std::string, std::string>{{"DISPLAY", server.name()}},
                           "/usr/bin/openbox");
    ASSERT_TRUE(desktop.WaitForWindowManager(5s)) << "openbox did not start";
  }
  PublishedScale published(server.name(), c.settings_daemon);
  published.Set(1, desktop);
  RunningViewer viewer({{"DISPLAY", server.name()}});  // returns as the one-second pause begins
  const auto paused = Clock::now();
  const std::vector<long> ordinary_icon =
      viewer.x.Property32(viewer.window, "_NET_WM_ICON", "CARDINAL");

  int frame = 1;
  for (const int scale : {2, 1}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    published.Set(scale, desktop);  // xrdb returns once the database is changed
    if (scale == 2) viewer.Type(XK_minus);
    // Looks at the window's size only until it changes: captures meanwhile would slow the switch.
    const auto deadline = Clock::now() + 2s;
    XWindowAttributes attributes = viewer.x.Attributes(viewer.window);
    while (attributes.width != scale * kClientWidth && Clock::now() < deadline) {
      std::this_thread::sleep_for(2ms);
      attributes = viewer.x.Attributes(viewer.window);
    }
    if (scale == 2) {
      ASSERT_LT(Clock::now() - paused, 800ms) << "the switch was not seen within the pause";
    }
    EXPECT_EQ(attributes.width, scale * kClientWidth);
    EXPECT_EQ(attributes.height, scale * kClientHeight);
    // Of the set the capture's size calls for, and drawn with the new size.
    EXPECT_TRUE(viewer.WaitForFrame(frame, 400ms)) << "the frame of the new set was not on screen";
    const XSizeHints hints = viewer.x.NormalHints(viewer.window);
    EXPECT_EQ(hints.min_width, scale * kClientWidth);
    EXPECT_EQ(hints.max_height, scale * kClientHeight);
    const bool same_icon =
        viewer.x.Property32(viewer.window, "_NET_WM_ICON", "CARDINAL") == ordinary_icon;
    EXPECT_EQ(same_icon, scale == 1) << "the icon did not follow";
    if (scale == 2) {
      EXPECT_TRUE(viewer.WaitForFrame(17, 2s)) << "\"-\" typed during the switch was lost";
    }
    // On the picture's bottom-right logical pixel playback runs quickly: a position still counted
    // in the old units would lie off the picture, or elsewhere on it.
    if (scale == 1) viewer.Type(XK_comma);  // runs forward again
    viewer.x.MovePointer(viewer.window, scale * (kBorderWidth + 510), scale * (kBorderWidth + 382));
    viewer.x.MovePointer(viewer.window, scale * (kBorderWidth + 511), scale * (kBorderWidth + 383));
    const Steps steps = WatchSteps(viewer, 4, 1500ms);
    EXPECT_EQ(steps.forward + steps.backward, 4) << "the pointer did not speed playback up";
    viewer.Type(XK_slash);
    frame = WaitForStableFrame(viewer, 150ms, 3s);
    ASSERT_NE(frame, -1) << "playback did not stop";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, X11LiveScaleE2eTest,
    testing::Values(LiveScaleCase{"SettingsDaemon", true, false},
                    LiveScaleCase{"ResourceDatabase", false, false},
                    LiveScaleCase{"SettingsDaemonUnderAWindowManager", true, true},
                    LiveScaleCase{"ResourceDatabaseUnderAWindowManager", false, true}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
