// CPU while playing: the viewer and the X server, as a share of one core and per tick, beside the
// same figures for a build whose pause spins.
#include <X11/keysym.h>
#include <signal.h>

#include <cstdlib>
#include <functional>
#include <thread>

#include "bench/benchmarks.h"
#include "bench/pointer_positions.h"
#include "bench/process_stats.h"
#include "bench/pump_counter.h"
#include "bench/statistics.h"

namespace {

// One way of playing to measure: `enter` drives a freshly started viewer into it, and a mode with
// `beside_spinning` set is also run on the spinning build and gets a third row, CPU per tick.
struct Mode {
  const char* name;
  std::function<void(RunningViewer&)> enter;
  double share_budget;   // percent of a core, viewer alone; 0 for none
  bool beside_spinning;  // measured beside the build whose pause spins
};

// One measurement: the viewer's and the X server's CPU as percent of one core over the window, and
// milliseconds of their combined CPU per counted tick.
struct Sample {
  double viewer_share, server_share, ms_per_tick;
};

// Setting QOV_BENCH_QUICK to any value shortens each window from 10 s to 2 s; the same figure is
// quoted in the section's text.
std::chrono::seconds MeasuringTime() {
  return std::chrono::seconds(std::getenv("QOV_BENCH_QUICK") ? 2 : 10);
}

// Starts a viewer that counts its ticks into a fresh counter file, enters the mode, lets a second
// pass so entering it is not counted, then takes differences of CPU and ticks across the window.
// E.g. 0.05 s of viewer CPU in 10 s is 0.5 %, and with 0.02 s of server CPU over 10 000 ticks,
// 1000 × 0.07 ÷ 10 000 = 0.007 ms a tick.
Sample Measure(const Mode& mode, const std::string& executable) {
  PumpCounter counter;
  RunningViewer viewer({{"QOV_COUNTER_FILE", counter.path()}}, executable);
  mode.enter(viewer);
  std::this_thread::sleep_for(1s);
  const pid_t server = XServerPid();
  const double viewer_before = CpuSeconds(viewer.process.pid());
  const double server_before = CpuSeconds(server);
  const long long pumps_before = counter.Read();
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(MeasuringTime());
  // The elapsed time is measured rather than taken as MeasuringTime, so a sleep that overruns does
  // not inflate the shares.
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double viewer_cpu = CpuSeconds(viewer.process.pid()) - viewer_before;
  const double server_cpu = CpuSeconds(server) - server_before;
  const double ticks = double(counter.Read() - pumps_before);
  // The viewer is ended before returning, so every sample runs in a process of its own.
  viewer.process.Signal(SIGTERM);
  viewer.process.WaitForExit(3s);
  // With no ticks counted, the per-tick figure is 0 rather than a division by zero.
  return {100 * viewer_cpu / seconds, 100 * server_cpu / seconds,
          ticks > 0 ? 1000 * (viewer_cpu + server_cpu) / ticks : 0};
}

std::vector<Mode> Modes() {
  // Builds an `enter` that puts the pointer on a picture pixel; the positions used run from (0, 0)
  // to (511, 383).
  const auto point_at = [](int px, int py) {
    return [px, py](RunningViewer& viewer) { PointAtPicturePixel(viewer, px, py); };
  };
  return {
      {"starting pause", [](RunningViewer&) {}, 0.5, true},
      {"scrub mode, pointer still",
       [](RunningViewer& viewer) {
         // Scrub mode: a click at the centre, then the pointer left 8 pixels lower, in window
         // coordinates that include the border.
         PointAtPicturePixel(viewer, 256, 192);
         viewer.x.ClickButton(1);
         viewer.x.MovePointer(viewer.window, kBorderWidth + 256, kBorderWidth + 200);
       },
       kViewerShareBudget, false},
      {"speed mode, pointer at the top-left corner", point_at(0, 0), kViewerShareBudget, true},
      {"speed mode, pointer at the top edge", point_at(256, 0), kViewerShareBudget, false},
      {"speed mode, pointer at the left edge", point_at(0, 192), kViewerShareBudget, false},
      {"speed mode, pointer at (60, 45)", point_at(60, 45), kViewerShareBudget, false},
      {"speed mode, pointer at the centre", point_at(256, 192), kViewerShareBudget, true},
      {"speed mode, pointer at the bottom-right", point_at(511, 383), kViewerShareBudget, false},
      {"stopped, pointer last at the top edge",
       [](RunningViewer& viewer) {
         // The pointer goes near the top edge, then the slash key is typed; what follows is held
         // to 0.5 %.
         PointAtPicturePixel(viewer, 256, 2);
         viewer.Type(XK_slash);
       },
       0.5, false},
      {"minimised, pointer last at the top edge",
       [](RunningViewer& viewer) {
         // Minimising unmaps the window, as the section's text says; its budget is 0.5 %.
         PointAtPicturePixel(viewer, 256, 2);
         viewer.x.Minimise(viewer.window);
       },
       0.5, false},
  };
}

// The median, with the lowest and highest run around it, to two decimals.
std::string Share(const Summary& s) {
  return WithSpread(s.median, s.low, s.high, 2) + " %";
}

}  // namespace

Section MeasureCpu() {
  XSession().MovePointerOnScreen(0, 0);
  constexpr int kRepeats = 3;
  Section section{
      "CPU while playing",
      "The viewer plays for " + std::to_string(MeasuringTime().count()) + " s in each mode, " +
          std::to_string(kRepeats) +
          " times; CPU time from `/proc/PID/task/*/schedstat` (nanoseconds) of the viewer and of "
          "the X "
          "server "
          "(Xvfb), as a share of one core. Ticks are counted by the viewer's event pumps through "
          "a shared counter (those the viewer accounts for without running them, while nothing "
          "arrives, too), so CPU per tick is (viewer + X server) ÷ ticks. *Spinning* is the "
          "same program built with the naive pause, which runs every tick one by one in a busy "
          "loop that reads nothing until the time is up; it is built only for this comparison. "
          "*Minimised* is the window unmapped, as a window manager does.",
      {}};
  // Each repeat runs the traced build, then, for modes beside spinning, the spinning build; index
  // 0 holds traced samples and 1 spinning ones, and `together` takes traced samples only.
  for (const Mode& mode : Modes()) {
    std::vector<double> viewer[2], server[2], per_tick[2], together;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
      for (int spinning = 0; spinning < (mode.beside_spinning ? 2 : 1); ++spinning) {
        const Sample sample =
            Measure(mode, spinning ? QOV_SPINNING_EXECUTABLE : QOV_TRACED_EXECUTABLE);
        viewer[spinning].push_back(sample.viewer_share);
        server[spinning].push_back(sample.server_share);
        per_tick[spinning].push_back(sample.ms_per_tick);
        if (!spinning) together.push_back(sample.viewer_share + sample.server_share);
      }
    }
    const std::string name = mode.name;
    // Modes not measured beside spinning get two rows: the viewer against its budget and viewer
    // plus X server against kTogetherShareBudget.
    if (!mode.beside_spinning) {
      const Summary share = Summarize(viewer[0]), both = Summarize(together);
      section.rows.push_back({name + ": viewer", Share(share),
                              "≤ " + Fixed(mode.share_budget, 1) + " %",
                              share.median <= mode.share_budget, ""});
      section.rows.push_back(
          {name + ": viewer + X server", Share(both), "≤ " + Fixed(kTogetherShareBudget, 0) + " %",
           both.median <= kTogetherShareBudget, "X server alone: " + Share(Summarize(server[0]))});
      continue;
    }
    const Summary share = Summarize(viewer[0]), spin = Summarize(viewer[1]);
    const Summary tick = Summarize(per_tick[0]), spin_tick = Summarize(per_tick[1]);
    // A budget of 0 or below shows no limit and always passes; the ratio divides by at least 0.001
    // %, so an idle viewer measured at 0 still gives a number, e.g. 99 % spinning against 0.5 %
    // gives 198×.
    section.rows.push_back({std::string(mode.name) + ": viewer", Share(share),
                            mode.share_budget > 0 ? "≤ " + Fixed(mode.share_budget, 1) + " %" : "",
                            mode.share_budget <= 0 || share.median <= mode.share_budget,
                            "spinning: " + Share(spin) + "; ratio " +
                                Fixed(spin.median / std::max(share.median, 1e-3), 0) + "×"});
    const Summary both = Summarize(together);
    section.rows.push_back({name + ": viewer + X server", Share(both),
                            "≤ " + Fixed(kTogetherShareBudget, 0) + " %",
                            both.median <= kTogetherShareBudget,
                            "X server alone: " + Share(Summarize(server[0])) +
                                "; spinning, X server: " + Share(Summarize(server[1]))});
    // Per tick is held to a fixed 0.3 ms, on the traced build's median.
    section.rows.push_back(
        {std::string(mode.name) + ": CPU per tick (viewer + X)",
         WithSpread(tick.median, tick.low, tick.high, 3) + " ms", "≤ 0.3 ms", tick.median <= 0.3,
         "spinning: " + WithSpread(spin_tick.median, spin_tick.low, spin_tick.high, 3) + " ms"});
  }
  return section;
}
