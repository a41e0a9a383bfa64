// The native Wayland window under the desktops' own compositors, each headless and of the test's
// own: GNOME's mutter (no decoration protocol: libdecor draws the title bar) and KDE's KWin (the
// server draws it). What the window shows, a step key, and its ways of ending, with real input
// through each compositor's own remote-input interface.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <functional>
#include <memory>
#include <regex>
#include <thread>

#include "shell/picture_area.h"
#include "shell/window_title.h"
#include "tests/e2e/child_environment.h"
#include "tests/e2e/wayland/private_kwin.h"
#include "tests/e2e/wayland/private_mutter.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct DesktopCase {
  const char* name;
  std::string (*missing)();
  std::function<std::unique_ptr<DesktopCompositor>()> start;
};

void PrintTo(const DesktopCase& c, std::ostream* out) {
  *out << c.name;
}

// The viewer started in the desktop, found once its window shows a frame.
class DesktopViewer {
 public:
  DesktopViewer(DesktopCompositor& desktop, std::map<std::string, std::string> environment = {})
      : desktop_(desktop), process(Merged(desktop.Environment(), environment)) {
    DecodedFrames();
    const auto deadline = Clock::now() + 10s;
    while (Clock::now() < deadline && !process.WaitForExit(0ms)) {
      if (const auto found = desktop_.WindowOf(process.pid())) {
        window = *found;
        if (ShownFrame() != -1) return;
      }
      std::this_thread::sleep_for(20ms);
    }
    throw std::runtime_error("playback did not start in the viewer's window (at " +
                             std::to_string(window.x) + ", " + std::to_string(window.y) + ", " +
                             std::to_string(window.width) + " x " + std::to_string(window.height) +
                             "): " + process.Stderr().substr(0, 2000));
  }

  int ShownFrame() const {
    const Capture output = desktop_.Screenshot();
    if (window.x < 0 || window.y < 0 || window.x + kClientWidth > output.width ||
        window.y + kClientHeight > output.height) {
      return -1;
    }
    Capture client{kClientWidth, kClientHeight, {}};
    for (int y = window.y; y < window.y + kClientHeight; ++y) {
      for (int x = window.x; x < window.x + kClientWidth; ++x)
        client.pixels.push_back(output.At(x, y));
    }
    return FrameIn(client);
  }

  // Output pixels of a pixel of the picture.
  int ScreenX(int px) const { return window.x + kBorderWidth + px; }
  int ScreenY(int py) const { return window.y + kBorderWidth + py; }

 private:
  DesktopCompositor& desktop_;

 public:
  ViewerProcess process;
  DesktopWindow window;
};

class DesktopWindowTest : public testing::TestWithParam<DesktopCase> {
 protected:
  void SetUp() override {
    const std::string missing = GetParam().missing();
    if (!missing.empty()) GTEST_SKIP() << missing;
    desktop = GetParam().start();
    desktop->MoveTo(1, 1);  // away from where windows open
  }

  void TypeKey(std::uint32_t key) {
    desktop->Key(key, true);
    desktop->Key(key, false);
  }

  std::unique_ptr<DesktopCompositor> desktop;
};

// Runs of spaces as one, as KWin shows a caption.
std::string Collapsed(std::string_view text) {
  return std::regex_replace(std::string(text), std::regex(" +"), " ");
}

TEST_P(DesktopWindowTest, HasItsTitleItsLogicalSizeATitleBarAndOneThread) {
  DesktopViewer viewer(*desktop, {{"WAYLAND_DEBUG", "1"}});
  const DesktopWindow& window = viewer.window;
  EXPECT_EQ(window.width, kClientWidth);
  EXPECT_EQ(window.height, kClientHeight);
  EXPECT_GE(window.title_bar_height, 20) << "no title bar drawn above the window";
  EXPECT_EQ(viewer.process.StatusValue("Threads"), 1) << "libdecor's plugin included";
  if (window.title) {
    EXPECT_EQ(*window.title, Collapsed(kWindowTitle));
  }
  // What the window told the compositor, whoever draws the title.
  EXPECT_THAT(viewer.process.Stderr(),
              testing::HasSubstr(".set_title(\"" + std::string(kWindowTitle) + "\")"));
}

TEST_P(DesktopWindowTest, SlashStopsPlaybackAndPeriodStepsOneFrame) {
  DesktopViewer viewer(*desktop);
  TypeKey(KEY_SLASH);
  const auto shown = [&viewer] { return viewer.ShownFrame(); };
  const int stopped = WaitForStableFrame(shown, 1500ms, 8s);
  ASSERT_NE(stopped, -1) << "\"/\" did not stop playback";
  TypeKey(KEY_DOT);
  const int next = (stopped + 1) % kFrameCount;
  EXPECT_TRUE(WaitForFrame(shown, next, 3s)) << "shown: " << viewer.ShownFrame();
  EXPECT_EQ(WaitForStableFrame(shown, 1200ms, 5s), next);
}

TEST_P(DesktopWindowTest, EscapeEndsItWithStatusZero) {
  DesktopViewer viewer(*desktop);
  TypeKey(KEY_ESC);
  EXPECT_EQ(viewer.process.WaitForExit(3s), 0) << viewer.process.Stderr();
  EXPECT_EQ(viewer.process.Stderr(), "");
}

TEST_P(DesktopWindowTest, ADoubleClickOnThePictureEndsItWithStatusZero) {
  DesktopViewer viewer(*desktop);
  desktop->MoveTo(viewer.ScreenX(100), viewer.ScreenY(100));
  for (int click = 0; click < 2; ++click) {
    desktop->Button(BTN_LEFT, true);
    desktop->Button(BTN_LEFT, false);
  }
  EXPECT_EQ(viewer.process.WaitForExit(3s), 0) << viewer.process.Stderr();
  EXPECT_EQ(viewer.process.Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, DesktopWindowTest,
    testing::Values(DesktopCase{"Mutter", &PrivateMutter::MissingTools,
                                [] { return std::make_unique<PrivateMutter>(); }},
                    DesktopCase{"KWin", &PrivateKWin::MissingTools,
                                [] { return std::make_unique<PrivateKWin>(); }}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
