// Start-up: exec → the first picture in the window, seen from outside, and the moments inside.
#include <signal.h>

#include <fstream>
#include <map>
#include <thread>

#include "bench/benchmarks.h"
#include "bench/statistics.h"
#include "shell/picture_area.h"
#include "tests/e2e/running_viewer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 15;

// A small patch from the middle of the picture, enough to tell frame 0 or 1 from a blank window.
constexpr int kPatchX = kBorderWidth + 240, kPatchY = kBorderWidth + 180, kPatchSize = 8;

bool ShowsFrame0Or1(const Capture& patch) {
  return CaptureShows(patch, kPatchX, kPatchY, DecodedFrames()[0]) ||
         CaptureShows(patch, kPatchX, kPatchY, DecodedFrames()[1]);
}

std::map<std::string, double> ReadTrace(const std::string& path) {
  std::map<std::string, double> moments;
  std::ifstream trace(path);
  std::string name;
  long long value = 0;
  while (trace >> name >> value) moments[name] = double(value);
  return moments;
}

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

}  // namespace

Section MeasureStartUp() {
  XSession x;
  x.MovePointerOnScreen(0, 0);  // away from where the window opens
  DecodedFrames();
  const std::string trace_path = "/tmp/qov-bench-trace";
  std::map<std::string, std::vector<double>> since_exec;
  for (int run = 0; run < kRuns; ++run) {
    const auto exec = Clock::now();
    ViewerProcess viewer({{"QOV_TRACE_FILE", trace_path}}, QOV_TRACED_EXECUTABLE);
    // Polling gently: a tight loop would take a core and the X server's time from the viewer.
    Window window = 0;
    while (!(window = x.FindWindow(viewer.pid()))) std::this_thread::sleep_for(200us);
    while (!ShowsFrame0Or1(x.GrabRegion(window, kPatchX, kPatchY, kPatchSize, kPatchSize))) {
      std::this_thread::sleep_for(200us);
    }
    since_exec["seen"].push_back(Milliseconds(Clock::now() - exec));
    viewer.Signal(SIGTERM);
    viewer.WaitForExit(3s);
    const double exec_ns = double(
        std::chrono::duration_cast<std::chrono::nanoseconds>(exec.time_since_epoch()).count());
    for (const auto& [moment, ns] : ReadTrace(trace_path)) {
      if (moment != "presents") since_exec[moment].push_back((ns - exec_ns) / 1e6);
    }
  }
  std::remove(trace_path.c_str());

  const auto row = [&](const std::string& measure, const std::string& moment, double budget,
                       const std::string& note) {
    const Summary s = Summarize(since_exec[moment]);
    return Row{measure, WithSpread(s.median, s.low, s.high, 1) + " ms",
               budget > 0 ? "≤ " + Fixed(budget, 0) + " ms" : "", budget <= 0 || s.median <= budget,
               note};
  };
  return {"Start-up",
          "The viewer is started " + std::to_string(kRuns) +
              " times. Outside: the time from just before `posix_spawn` until an 8 × 8 patch of "
              "the window, read back with `XGetImage` every 0.2 ms, shows frame 0 (or frame 1, "
              "which follows it within microseconds). Inside: a build of the same program that "
              "writes `CLOCK_MONOTONIC` stamps of its start-up moments; all times count from "
              "exec.",
          {row("exec → `main`", "main", 0, "dynamic loading of SDL, X and the C++ runtime"),
           row("exec → 18 frames decoded", "decoded", 0, ""),
           row("exec → window created (hidden)", "window_created", 0, "`SDL_Init` and the window"),
           row("exec → window shown", "shown", 0, ""),
           row("exec → first picture presented", "first_present", 40, "goal: under 21 ms"),
           row("exec → frame 0 seen in the window", "seen", 40, "from outside")}};
}
