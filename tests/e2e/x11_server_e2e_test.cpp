// The X11 window with what different X servers offer or refuse: a connection refused for want of
// authorisation, and a screen that is two monitors side by side.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "shell/picture_area.h"
#include "tests/e2e/private_x_server.h"
#include "tests/e2e/running_viewer.h"

namespace {

TEST(X11ServerE2eTest, ARefusedConnectionIsOneLineWithTheServersReason) {
  XServerSettings settings;
  settings.with_authorization = true;
  PrivateXServer server(settings);
  ViewerProcess viewer({{"DISPLAY", server.name()}, {"XAUTHORITY", "/nonexistent"}});
  EXPECT_EQ(viewer.WaitForExit(2s), 1);
  EXPECT_EQ(viewer.Stderr(), "qov: cannot open display '" + server.name() +
                                 "': the X server refused the connection: Authorization required, "
                                 "but no authorization protocol specified\n");
}

// A screen of 3840 × 1080 that RandR tells as two monitors of 1920 × 1080 side by side.
const Box kLeft{0, 0, 1920, 1080};
const Box kRight{1920, 0, 1920, 1080};

struct PlacementCase {
  const char* name;
  bool window_manager;  // openbox, which honours a position the program gives as its own
  int pointer_x;
  std::optional<Box> place;  // the client area's, where the viewer alone decides it
};

void PrintTo(const PlacementCase& c, std::ostream* out) {
  *out << c.name;
}

class X11PlacementE2eTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(X11PlacementE2eTest, TheWindowLiesOnOneMonitor) {
  const PlacementCase& c = GetParam();
  if (c.window_manager && !std::filesystem::exists("/usr/bin/openbox")) {
    GTEST_SKIP() << "openbox is not installed (apt-get install openbox)";
  }
  XServerSettings settings;
  settings.size = "3840x1080";
  PrivateXServer server(settings);
  const std::string xrandr = "xrandr -display " + server.name() + " --setmonitor ";
  ASSERT_EQ(std::system((xrandr + "Left 1920/508x1080/286+0+0 screen && " + xrandr +
                         "Right 1920/508x1080/286+1920+0 none")
                            .c_str()),
            0);
  XSession x(server.name().c_str());
  std::optional<ViewerProcess> window_manager;
  if (c.window_manager) {
    window_manager.emplace(std::map<std::string, std::string>{{"DISPLAY", server.name()}},
                           "/usr/bin/openbox");
    ASSERT_TRUE(x.WaitForWindowManager(5s)) << "openbox did not start";
  }
  x.MovePointerOnScreen(c.pointer_x, 540);
  RunningViewer viewer({{"DISPLAY", server.name()}});
  const Box place = viewer.x.PlaceOnScreen(viewer.window);
  const std::string where =
      "client area at " + std::to_string(place.left) + "," + std::to_string(place.top);
  EXPECT_TRUE(Intersection(place, kLeft) == place || Intersection(place, kRight) == place) << where;
  // A window manager places the window as its user set it to: the program names no position.
  EXPECT_EQ(viewer.x.NormalHints(viewer.window).flags & (PPosition | USPosition), 0);
  if (c.place) {
    EXPECT_EQ(place, *c.place) << where;
  }
}

INSTANTIATE_TEST_SUITE_P(
    TwoMonitors, X11PlacementE2eTest,
    testing::Values(PlacementCase{"PointerOnTheLeft", false, 100, Box{702, 347, 516, 386}},
                    PlacementCase{"PointerOnTheRight", false, 3000, Box{2622, 347, 516, 386}},
                    PlacementCase{"UnderAWindowManager", true, 3000, std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
