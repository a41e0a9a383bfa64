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
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + timeout;
  Steps steps;
  double previous = viewer.ShownPosition();
  auto previous_at = Clock::now();
  while (steps.forward + steps.backward < count && Clock::now() < deadline) {
    const double shown = viewer.ShownPosition();
    const auto at = Clock::now();
    const double ahead = std::remainder(shown - previous, kFrameCount);
    if (std::abs(ahead) < 0.25) continue;
    // At speed a capture that came late may have missed enough pictures to be half a turn on,
    // which could read either way: only captures close together tell the direction. Even those
    // may show pictures a refresh further apart than the captures themselves (each shows the
    // refresh before it), so a move of a third of the cycle or more tells none either.
    constexpr double kLargestTellingMove = kFrameCount / 3.0;
    if (at - previous_at <= kStepWatchGap && std::abs(ahead) < kLargestTellingMove) {
      (ahead > 0 ? steps.forward : steps.backward) += 1;
    }
    previous = shown;
    previous_at = at;
  }
  return steps;
}
