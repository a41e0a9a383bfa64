// Responsiveness: a step key → the changed frame in the window; Escape → the process gone.
#include <X11/keysym.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

#include "bench/benchmarks.h"
#include "bench/pointer_positions.h"
#include "bench/statistics.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// A pixel where the frame differs from the one before it, in client coordinates.
struct Probe {
  int x, y;
  std::uint32_t color;  // what it shows in the later frame
};

Probe ProbeFor(int frame) {
  const Picture& before = DecodedFrames()[std::size_t((frame + kFrameCount - 1) % kFrameCount)];
  const Picture& after = DecodedFrames()[std::size_t(frame)];
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) {
      if (before.Rgb(x, y) != after.Rgb(x, y)) {
        return {kBorderWidth + x, kBorderWidth + y, after.Rgb(x, y)};
      }
    }
  }
  return {kBorderWidth, kBorderWidth, 0};
}

std::vector<double> StepLatencies(int steps) {
  RunningViewer viewer;
  PointAtPicturePixel(viewer, 0, 0);
  viewer.Type(XK_slash);
  int frame = WaitForStableFrame(viewer, 100ms, 3s);
  std::vector<double> latencies;
  for (int step = 0; step < steps; ++step) {
    frame = (frame + 1) % kFrameCount;
    const Probe probe = ProbeFor(frame);
    const auto pressed = Clock::now();
    viewer.Type(XK_period);
    while (viewer.x.GrabRegion(viewer.window, probe.x, probe.y, 1, 1).At(0, 0) != probe.color) {
      if (Clock::now() - pressed > 1s) break;
    }
    latencies.push_back(Milliseconds(Clock::now() - pressed));
    std::this_thread::sleep_for(20ms);
  }
  viewer.Type(XK_Escape);
  return latencies;
}

double EscapeLatency() {
  RunningViewer viewer;
  PointAtPicturePixel(viewer, 0, 0);
  // The first key from the test device makes the X server switch the core keyboard to it, and
  // the viewer reads that keyboard's layout (two round trips), as it must; a user's one keyboard
  // makes no such switch, so a Shift press goes first.
  viewer.Type(XK_Shift_L);
  std::this_thread::sleep_for(100ms);
  const int pidfd = int(syscall(SYS_pidfd_open, viewer.process.pid(), 0));
  const auto pressed = Clock::now();
  viewer.Type(XK_Escape);
  pollfd exited{pidfd, POLLIN, 0};
  poll(&exited, 1, 3000);
  const double latency = Milliseconds(Clock::now() - pressed);
  close(pidfd);
  viewer.process.WaitForExit(1s);
  return latency;
}

}  // namespace

Section MeasureResponsiveness() {
  const std::vector<double> steps = StepLatencies(40);
  std::vector<double> escapes;
  for (int run = 0; run < 10; ++run) escapes.push_back(EscapeLatency());
  const Summary step = Summarize(steps), escape = Summarize(escapes);
  return {"Responsiveness",
          "The pointer rests on the picture's top-left pixel (so each pause is one count) and "
          "playback is stopped with \"/\". A step key (\".\") is sent through XTEST and the "
          "time runs until one pixel that differs between the two frames, read back with "
          "`XGetImage` in a tight loop, shows the new frame (40 steps). Escape → exit is timed "
          "with a pidfd that becomes readable when the process ends (10 runs), after a Shift "
          "press: the first key from the test device makes the X server switch the core "
          "keyboard to that device, and the viewer then reads its layout before it takes the "
          "key (two round trips), which a user's own keyboard does not cause.",
          {{"step key → changed frame in the window",
            WithSpread(step.median, step.low, step.high, 2) + " ms", "≤ 1 ms", step.median <= 1,
            "99th percentile " + Fixed(step.p99, 2) + " ms"},
           {"Escape → process exit", WithSpread(escape.median, escape.low, escape.high, 2) + " ms",
            "≤ 2 ms", escape.median <= 2, ""}}};
}
