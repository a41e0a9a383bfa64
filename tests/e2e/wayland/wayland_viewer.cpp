// The viewer seen through sway's tree and grim.
#include "tests/e2e/wayland/wayland_viewer.h"

#include <cmath>
#include <stdexcept>
#include <thread>

#include "shell/picture_area.h"
#include "tests/e2e/capture.h"
#include "tests/e2e/child_environment.h"
#include "tests/e2e/frame_mix.h"
#include "tests/e2e/wayland/screenshot.h"

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

WaylandViewer::WaylandViewer(const PrivateCompositor& compositor_,
                             const std::map<std::string, std::string>& environment)
    : compositor(compositor_), process(Merged(compositor_.Environment(), environment)) {
  DecodedFrames();
  // sway may still move a new window once it is in the tree: it is read again until it shows
  // the picture where it says.
  const auto deadline = Clock::now() + 5s;
  // The loop stops early if the process exits, and the stderr it wrote ends up in the exception.
  // Once the window is found it is read again with no pause, so the screenshot in ShownFrame sets
  // the pace.
  while (Clock::now() < deadline && !process.WaitForExit(0ms)) {
    if (const auto found = compositor.WindowOf(process.pid())) {
      window = *found;
      if (ShownFrame() == 1) return;
    } else {
      std::this_thread::sleep_for(5ms);
    }
  }
  throw std::runtime_error("playback did not start in the viewer's window: " + process.Stderr());
}

SwayWindow WaylandViewer::Window() const {
  // Unlike `window`, which keeps what the constructor saw, this asks sway again, and returns a
  // default SwayWindow once the window is gone.
  return compositor.WindowOf(process.pid()).value_or(SwayWindow{});
}

int WaylandViewer::ScreenX(int px) const {
  // Picture pixel 0 sits kBorderWidth past the window's left edge, just inside the sunken edge.
  return window.x + kBorderWidth + px;
}

int WaylandViewer::ScreenY(int py) const {
  return window.y + kBorderWidth + py;
}

int WaylandViewer::ShownFrame() const {
  // Captures the rectangle recorded at startup, not a fresh one from sway.
  return FrameIn(Screenshot(compositor, window.x, window.y, window.width, window.height));
}

bool WaylandViewer::WaitForFrame(int frame, std::chrono::milliseconds timeout) const {
  return ::WaitForFrame([this] { return ShownFrame(); }, frame, timeout);
}

int WaylandViewer::WaitForFrameOtherThan(int frame, std::chrono::milliseconds timeout) const {
  return ::WaitForFrameOtherThan([this] { return ShownFrame(); }, frame, timeout);
}

int WaylandViewer::WaitForStableFrame(std::chrono::milliseconds quiet,
                                      std::chrono::milliseconds timeout) const {
  return ::WaitForStableFrame([this] { return ShownFrame(); }, quiet, timeout);
}

void WaylandViewer::WaitForChanges(int count, std::chrono::milliseconds timeout) const {
  const auto deadline = Clock::now() + timeout;
  const auto position = [this] {
    return PositionIn(Screenshot(compositor, window.x, window.y, window.width, window.height));
  };
  double shown = position();
  while (count > 0 && Clock::now() < deadline) {
    const double now_shown = position();
    // std::remainder wraps the difference around the cycle, so a step from position kFrameCount -
    // 0.5 to 0.5 counts as 1, not as kFrameCount - 1. Differences under a quarter frame are polled
    // again at once. A timeout ends the loop without any report.
    if (std::abs(std::remainder(now_shown - shown, kFrameCount)) < 0.25) continue;
    shown = now_shown;
    --count;
  }
}

void WaylandViewer::RequestClose() const {
  // Sway criteria pick the window by the viewer's pid.
  compositor.Swaymsg({"[pid=" + std::to_string(process.pid()) + "]", "kill"});
}
