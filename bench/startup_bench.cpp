// Start-up: exec → the first picture in the window, seen from outside, for the X11 window (on an
// ordinary screen and on a desktop at scale 2) and feh showing the same frames, run in turns; and
// the moments inside the viewer.
#include <signal.h>

#include <fstream>
#include <map>
#include <thread>

#include "bench/benchmarks.h"
#include "bench/frame_files.h"
#include "bench/statistics.h"
#include "bench/trace_moments.h"
#include "shell/picture_area.h"
#include "tests/e2e/private_x_server.h"
#include "tests/e2e/running_viewer.h"
#include "tests/e2e/scale_two_x_desktop.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 15;
constexpr double kRatioBudget = 0.6;           // of feh's time
constexpr double kScaleTwoRatioBudget = 0.75;  // of feh's time at scale 1

// A small patch from the middle of the picture, enough to tell frame 0 or 1 from a blank window (in
// pixels of the ordinary set; twice as far in, and as wide, at scale 2).
constexpr int kPatchX = 240, kPatchY = 180, kPatchSize = 8;

// feh decodes with another library, so its pixels may differ from ours by a step or two.
bool Near(std::uint32_t a, std::uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8) {
    if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > 4) return false;
  }
  return true;
}

bool ShowsFrame0Or1(const Capture& patch, int scale) {
  for (int frame : {0, 1}) {
    const Picture& picture = DecodedFrames(scale)[std::size_t(frame)];
    bool all = true;
    for (int y = 0; y < patch.height && all; ++y) {
      for (int x = 0; x < patch.width && all; ++x) {
        all = Near(patch.At(x, y), picture.Rgb(scale * kPatchX + x, scale * kPatchY + y));
      }
    }
    if (all) return true;
  }
  return false;
}

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

struct Contender {
  std::string name;
  std::string executable;
  std::vector<std::string> arguments;
  std::map<std::string, std::string> environment;
  XSession& x;                  // on the display the program is started in
  int picture_left;             // where the picture starts in the window
  int scale = 1;                // of the frame set it shows
  std::string trace_path = {};  // where the traced viewer writes its moments, if it does
};

// Starts the program and returns exec → frame 0 seen, in milliseconds.
double TimeToFirstPicture(const Contender& contender) {
  auto environment = contender.environment;
  if (!contender.trace_path.empty()) environment["QOV_TRACE_FILE"] = contender.trace_path;
  const auto exec = Clock::now();
  ViewerProcess process(environment, contender.executable, contender.arguments);
  // Polling gently: a tight loop would take a core and the X server's time from the program.
  Window window = 0;
  while (!(window = contender.x.FindWindow(process.pid()))) std::this_thread::sleep_for(200us);
  const int left = contender.picture_left, scale = contender.scale;
  while (!ShowsFrame0Or1(contender.x.GrabRegion(window, left + scale * kPatchX,
                                                left + scale * kPatchY, kPatchSize, kPatchSize),
                         scale)) {
    std::this_thread::sleep_for(200us);
  }
  const double seen = Milliseconds(Clock::now() - exec);
  process.Signal(SIGTERM);
  process.WaitForExit(3s);
  return seen;
}

std::vector<std::string> FramePictures() {
  std::vector<std::string> paths{"--slideshow-delay", "0.04"};
  for (int frame = 0; frame < kFrameCount; ++frame) paths.push_back(FramePath(frame));
  return paths;
}

}  // namespace

Section MeasureStartUp() {
  XSession x;
  x.MovePointerOnScreen(0, 0);  // away from where the windows open
  PrivateXServer dense_server(DenseScreen());
  PublishResourceDpi(dense_server.name(), 192);
  XSession dense_x(dense_server.name().c_str());
  dense_x.MovePointerOnScreen(0, 0);
  DecodedFrames(1), DecodedFrames(2);
  const std::vector<Contender> contenders{
      {"qov", QOV_TRACED_EXECUTABLE, {}, {}, x, kBorderWidth, 1, "/tmp/qov-bench-trace"},
      {"feh", "/usr/bin/feh", FramePictures(), {}, x, 0},
      {"qov at scale 2",
       QOV_TRACED_EXECUTABLE,
       {},
       {{"DISPLAY", dense_server.name()}},
       dense_x,
       2 * kBorderWidth,
       2,
       "/tmp/qov-bench-trace-scale-2"}};
  std::map<std::string, std::vector<double>> seen;
  // The moments inside the X11 viewer, by contender.
  std::map<std::string, std::map<std::string, std::vector<double>>> since_exec;
  for (int run = 0; run < kRuns; ++run) {
    for (const Contender& contender : contenders) {
      const auto exec = Clock::now();
      seen[contender.name].push_back(TimeToFirstPicture(contender));
      if (!contender.trace_path.empty()) {
        TakeTraceMoments(contender.trace_path, exec, since_exec[contender.name]);
      }
    }
  }

  const auto spread = [](const std::vector<double>& values) {
    const Summary s = Summarize(values);
    return WithSpread(s.median, s.low, s.high, 1) + " ms";
  };
  const auto moment = [&](const std::string& measure, const std::string& name,
                          const std::string& note, const std::string& contender = "qov") {
    return Row{measure, spread(since_exec[contender][name]), "", true, note};
  };
  const double qov = Summarize(seen["qov"]).median;
  const double feh = Summarize(seen["feh"]).median;
  const double scale_two = Summarize(seen["qov at scale 2"]).median;
  const double ratio = qov / feh, scale_two_ratio = scale_two / feh;
  return {
      "Start-up",
      "Each program is started " + std::to_string(kRuns) +
          " times, in turns: qov with its X11 window and feh on the same 18 JPEG files "
          "(`--slideshow-delay 0.04`), and qov again on a screen of 2560 × 1600 (a second Xvfb) "
          "whose desktop publishes a scale of 2 (`Xft.dpi: 192` merged with `xrdb`), where it "
          "shows the detailed frames in a window of twice the size. "
          "Outside: the time from just before `posix_spawn` until an 8 × 8 patch of the "
          "picture, read back with `XGetImage` every 0.2 ms, shows frame 0 (or frame 1, "
          "which follows it); feh decodes with another library, so its pixels may differ by "
          "4 steps. Inside: a build of the viewer that writes `CLOCK_MONOTONIC` stamps of its "
          "start-up moments; all times count from exec.",
      {moment("exec → `main`", "main", "dynamic loading of XCB, TurboJPEG and the C++ runtime"),
       moment("exec → records and their headers checked", "decoded", ""),
       moment("exec → window created (unmapped)", "window_created",
              "connection, atoms, shared memory, window and properties"),
       moment("exec → frame 0 decoded and sent with the window's map request", "first_present", ""),
       {"exec → frame 0 seen in the window", spread(seen["qov"]), "", true, "from outside"},
       {"feh: exec → first picture seen", spread(seen["feh"]), "", true, "reference"},
       {"qov ÷ feh", Fixed(ratio, 2), "≤ " + Fixed(kRatioBudget, 1), ratio <= kRatioBudget,
        "medians of the same run"},
       moment("scale 2: exec → window created (unmapped)", "window_created",
              "the desktop's scale read as well", "qov at scale 2"),
       moment("scale 2: exec → detailed frame 0 decoded and sent with the window's map request",
              "first_present", "", "qov at scale 2"),
       {"scale 2: exec → frame 0 seen in the window", spread(seen["qov at scale 2"]), "", true,
        "from outside"},
       {"qov at scale 2 ÷ feh at scale 1", Fixed(scale_two_ratio, 2),
        "≤ " + Fixed(kScaleTwoRatioBudget, 2), scale_two_ratio <= kScaleTwoRatioBudget,
        "medians of the same run"}}};
}
