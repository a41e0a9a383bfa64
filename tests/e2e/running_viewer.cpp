// The running viewer seen through its window.
#include "tests/e2e/running_viewer.h"

#include <cmath>
#include <stdexcept>
#include <thread>

#include "tests/e2e/frame_mix.h"

namespace {

const char* DisplayAmong(const std::map<std::string, std::string>& environment) {
  const auto display = environment.find("DISPLAY");
  return display == environment.end() ? nullptr : display->second.c_str();
}

}  // namespace

RunningViewer::RunningViewer(const std::map<std::string, std::string>& environment,
                             const std::string& executable,
                             const std::vector<std::string>& arguments)
    : x(DisplayAmong(environment)), process(environment, executable, arguments) {
  DecodedFrames();
  window = x.WaitForWindow(process.pid(), 5s);
  if (!window) throw std::runtime_error("the viewer's window did not appear: " + process.Stderr());
  x.Focus(window);
  // Input sent while the frames load would be overwritten when playback starts.
  if (!WaitForFrame(1, 2s)) throw std::runtime_error("playback did not start: " + process.Stderr());
}

int RunningViewer::ShownFrame() {
  return FrameIn(x.Grab(window));
}

double RunningViewer::ShownPosition() {
  return PositionIn(x.Grab(window));
}

bool RunningViewer::WaitForFrame(int frame, std::chrono::milliseconds timeout) {
  return ::WaitForFrame([this] { return ShownFrame(); }, frame, timeout);
}

int RunningViewer::WaitForFrameOtherThan(int frame, std::chrono::milliseconds timeout) {
  return ::WaitForFrameOtherThan([this] { return ShownFrame(); }, frame, timeout);
}

void RunningViewer::Type(KeySym key) {
  x.PressKey(key);
}

int WaitForStableFrame(RunningViewer& viewer, std::chrono::milliseconds quiet,
                       std::chrono::milliseconds timeout) {
  return WaitForStableFrame([&viewer] { return viewer.ShownFrame(); }, quiet, timeout);
}

Steps WatchSteps(RunningViewer& viewer, int count, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  Steps steps;
  double previous = viewer.ShownPosition();
  while (steps.forward + steps.backward < count && std::chrono::steady_clock::now() < deadline) {
    const double shown = viewer.ShownPosition();
    // Captures may miss pictures; a change of up to a quarter of the cycle shows the direction,
    // a larger one (several refreshes missed at speed) could be either.
    const double ahead = std::remainder(shown - previous, kFrameCount);
    if (std::abs(ahead) < 0.25) continue;
    if (std::abs(ahead) > kFrameCount / 4.0) {
      previous = shown;
      continue;
    }
    (ahead > 0 ? steps.forward : steps.backward) += 1;
    previous = shown;
  }
  return steps;
}
