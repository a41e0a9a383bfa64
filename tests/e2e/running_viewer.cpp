// The running viewer seen through its window.
#include "tests/e2e/running_viewer.h"

#include <stdexcept>
#include <thread>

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
  int previous = viewer.ShownFrame();
  while (steps.forward + steps.backward < count && std::chrono::steady_clock::now() < deadline) {
    const int shown = viewer.ShownFrame();
    if (shown == -1 || shown == previous) continue;
    // Captures may miss frames; a change of fewer than half the cycle shows the direction.
    const int ahead = (shown - previous + kFrameCount) % kFrameCount;
    (ahead < kFrameCount / 2 ? steps.forward : steps.backward) += 1;
    previous = shown;
  }
  return steps;
}
