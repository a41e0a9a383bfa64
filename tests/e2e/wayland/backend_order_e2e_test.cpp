// Which window the viewer opens where both an X display and a Wayland display are named, and
// where one of them (or both) cannot be had: a stale variable left in a session's environment,
// or a compositor whose windows libdecor cannot decorate.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "tests/e2e/private_x_server.h"
#include "tests/e2e/wayland/private_compositor.h"
#include "tests/e2e/wayland/private_mutter.h"
#include "tests/e2e/wayland/wayland_viewer.h"

// After the tests' headers: Xlib defines macros (None, Bool) that they use as names.
#include "tests/e2e/x_session.h"

namespace {

constexpr const char* kStaleDisplay = ":1999";
constexpr const char* kStaleCompositor = "qov-no-such-compositor";

std::string XvfbMissing() {
  return std::filesystem::exists("/usr/bin/Xvfb") ? ""
                                                  : "Xvfb is not installed (apt-get install xvfb)";
}

// A live X server of the test's own, and a sway where the test needs one.
class BackendOrderTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string missing = XvfbMissing();
    if (missing.empty()) missing = PrivateCompositor::MissingTools();
    if (!missing.empty()) GTEST_SKIP() << missing;
    x_server.emplace();
  }

  // True once the process has a visible window on the test's X server.
  bool HasXWindow(const ViewerProcess& viewer) {
    return XSession(x_server->name().c_str()).WaitForWindow(viewer.pid(), 5s) != 0;
  }

  std::optional<PrivateXServer> x_server;
};

TEST_F(BackendOrderTest, WhereBothAnswerTheWaylandWindowOpens) {
  PrivateCompositor sway;
  WaylandViewer viewer(sway, {{"DISPLAY", x_server->name()}});  // returns once playing in sway
  EXPECT_EQ(XSession(x_server->name().c_str()).FindWindow(viewer.process.pid()), 0u);
  EXPECT_EQ(viewer.process.Stderr(), "");
}

TEST_F(BackendOrderTest, AStaleDisplayLeavesTheWaylandWindowAlone) {
  PrivateCompositor sway;
  WaylandViewer viewer(sway, {{"DISPLAY", kStaleDisplay}});
  EXPECT_EQ(viewer.process.Stderr(), "");
}

TEST_F(BackendOrderTest, AStaleWaylandDisplayGivesWayToTheXDisplay) {
  ViewerProcess viewer(std::map<std::string, std::string>{{"DISPLAY", x_server->name()},
                                                          {"WAYLAND_DISPLAY", kStaleCompositor},
                                                          {"XDG_RUNTIME_DIR", "/tmp"}});
  EXPECT_TRUE(HasXWindow(viewer)) << viewer.Stderr();
  EXPECT_EQ(viewer.Stderr(), "");
}

TEST_F(BackendOrderTest, WhereNeitherAnswersOneLineNamesBothReasons) {
  ViewerProcess viewer(std::map<std::string, std::string>{{"DISPLAY", kStaleDisplay},
                                                          {"WAYLAND_DISPLAY", kStaleCompositor},
                                                          {"XDG_RUNTIME_DIR", "/tmp"}});
  EXPECT_EQ(viewer.WaitForExit(2s), 1);
  EXPECT_THAT(viewer.Stderr(),
              testing::MatchesRegex("qov: cannot connect to the Wayland compositor "
                                    "'qov-no-such-compositor': [^\n;]+; cannot open display "
                                    "':1999': [^\n]+\n"));
}

// mutter offers no decoration protocol: libdecor must draw the title bar, and without a plugin it
// draws none. A plugin folder with nothing in it stands for a system where none is installed.
class UndecoratedTest : public BackendOrderTest {
 protected:
  void SetUp() override {
    const std::string missing = PrivateMutter::MissingTools();
    if (!missing.empty()) GTEST_SKIP() << missing;
    BackendOrderTest::SetUp();
    if (IsSkipped()) return;
    mutter.emplace();
    environment = mutter->Environment();
    std::filesystem::create_directory(mutter->runtime_dir() + "/no-plugins");
    environment["LIBDECOR_PLUGIN_DIR"] = mutter->runtime_dir() + "/no-plugins";
  }

  std::optional<PrivateMutter> mutter;
  std::map<std::string, std::string> environment;
};

const char* const kNoPlugin =
    "qov: libdecor finds no plugin to draw the window's title bar with (Debian package "
    "libdecor-0-plugin-1-cairo)";

TEST_F(UndecoratedTest, AWindowWithoutATitleBarGivesWayToTheXDisplayAndSaysSo) {
  environment["DISPLAY"] = x_server->name();
  ViewerProcess viewer(environment);
  EXPECT_TRUE(HasXWindow(viewer)) << viewer.Stderr();
  EXPECT_EQ(viewer.Stderr(), std::string(kNoPlugin) + "; using the X display instead\n");
}

TEST_F(UndecoratedTest, WithoutAnXDisplayTheWindowGoesOnWithoutATitleBarAndSaysSo) {
  ViewerProcess viewer(environment);
  std::optional<DesktopWindow> window;
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!window && std::chrono::steady_clock::now() < deadline && !viewer.WaitForExit(0ms)) {
    window = mutter->WindowOf(viewer.pid());
  }
  ASSERT_TRUE(window.has_value()) << viewer.Stderr();
  EXPECT_LT(window->title_bar_height, 20) << "a title bar after all";
  EXPECT_EQ(viewer.Stderr(), std::string(kNoPlugin) + "; the window has none\n");
}

}  // namespace
