// A change of the display's scale while the viewer runs: how soon the other frame set is on
// screen, and how long input waits meanwhile, on both windows; and the decoding of one detailed
// frame, the most a window does between two looks at its input while it switches.
#include <chrono>
#include <cstdio>
#include <regex>
#include <sstream>
#include <thread>

#include "bench/benchmarks.h"
#include "bench/statistics.h"
#include "frames/frame_set_switch.h"
#include "shell/picture_area.h"
#include "tests/e2e/private_x_server.h"
#include "tests/e2e/running_viewer.h"
#include "tests/e2e/scale_two_x_desktop.h"
#include "tests/e2e/viewer_process.h"
#include "tests/e2e/wayland/private_compositor.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
constexpr int kRuns = 5;
constexpr double kShownBudget = 100;  // ms from the change to the new set on screen
constexpr double kWaitBudget = 10;    // ms that input may wait during the switch

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// Xft.dpi 192 merged while the viewer plays its starting pause, on a screen the larger window
// fits: until the window has the detailed set's size (a round trip a millisecond) and a capture
// begun then finds the detailed frame in it.
double X11ChangeToNewSet() {
  PrivateXServer server(DenseScreen());
  RunningViewer viewer({{"DISPLAY", server.name()}});
  PublishResourceDpi(server.name(), 192);
  const auto changed = Clock::now();
  for (;;) {
    if (Clock::now() - changed > 2s) throw std::runtime_error("the X11 window kept its frames");
    const auto looked = Clock::now();
    if (viewer.x.Attributes(viewer.window).width == 2 * kClientWidth && viewer.ShownFrame() == 1) {
      return Milliseconds(looked - changed);
    }
    std::this_thread::sleep_for(1ms);
  }
}

// The longest a ping to the window waited for its answer while the window switched sets: pings one
// after another for 150 ms after the change.
double X11LongestPingDuringSwitch() {
  PrivateXServer server(DenseScreen());
  RunningViewer viewer({{"DISPLAY", server.name()}});
  PublishResourceDpi(server.name(), 192);
  const auto changed = Clock::now();
  double longest = 0;
  while (Clock::now() - changed < 150ms) {
    const auto answer = viewer.x.Ping(viewer.window, 1s);
    if (!answer) throw std::runtime_error("the X11 window did not answer a ping");
    longest = std::max(longest, std::chrono::duration<double, std::milli>(*answer).count());
  }
  return longest;
}

// Milliseconds on the protocol log's clock of the first line after `from` that matches.
std::optional<std::pair<double, std::size_t>> LoggedAt(const std::string& log,
                                                       const std::regex& line, std::size_t from) {
  std::smatch found;
  const std::regex stamp(R"(^\[\s*(\d+\.\d+)\])");
  std::istringstream lines(log.substr(from));
  std::size_t offset = from;
  for (std::string text; std::getline(lines, text); offset += text.size() + 1) {
    if (!std::regex_search(text, line)) continue;
    if (!std::regex_search(text, found, stamp)) continue;
    return std::pair{std::stod(found[1].str()), offset + text.size()};
  }
  return std::nullopt;
}

// The output set to scale 2 during the starting pause, read from the viewer's own protocol log:
// from the compositor's word of the new scale to the commit of the first picture at buffer scale 2,
// which the compositor shows at its next refresh.
double WaylandChangeToNewSet() {
  PrivateCompositor compositor;
  auto environment = compositor.Environment();
  environment["WAYLAND_DEBUG"] = "1";
  ViewerProcess viewer(environment);
  for (const auto give_up = Clock::now() + 5s; !compositor.WindowOf(viewer.pid());) {
    if (Clock::now() > give_up) throw std::runtime_error("the Wayland window did not appear");
    std::this_thread::sleep_for(20ms);
  }
  std::this_thread::sleep_for(100ms);  // past loading, in the starting pause
  compositor.SetOutputScale(2);
  std::this_thread::sleep_for(500ms);
  const std::string log = viewer.Stderr();
  const auto word = LoggedAt(log, std::regex(R"(wl_output@\d+\.scale\(2\))"), 0);
  const auto scaled =
      word ? LoggedAt(log, std::regex(R"(set_buffer_scale\(2\))"), word->second) : std::nullopt;
  const auto committed =
      scaled ? LoggedAt(log, std::regex(R"(-> wl_surface@\d+\.commit\(\))"), scaled->second)
             : std::nullopt;
  if (!committed) throw std::runtime_error("no picture at scale 2 in the viewer's protocol log");
  return committed->first - word->first;
}

// The longest decoding of one detailed frame in a whole switch to the detailed set.
double LongestFrameDecode() {
  HeapPixelStore store;
  FrameSetSwitch change(BuiltInFrameRecords(2), 2, store);
  double longest = 0;
  for (bool done = false; !done;) {
    const auto start = Clock::now();
    done = change.DecodeNext();
    longest = std::max(longest, Milliseconds(Clock::now() - start));
  }
  return longest;
}

Row Timed(const std::string& measure, double (*run)(), double budget, const std::string& note) {
  std::vector<double> values;
  for (int i = 0; i < kRuns; ++i) values.push_back(run());
  const Summary s = Summarize(values);
  return {measure, WithSpread(s.median, s.low, s.high, 1) + " ms", "≤ " + Fixed(budget, 0) + " ms",
          s.median <= budget, note};
}

}  // namespace

Section MeasureScaleChange() {
  Section section{"Scale change while running",
                  "The display's scale set to 2 during the viewer's one-second starting pause, " +
                      std::to_string(kRuns) +
                      " runs each: on X11, Xft.dpi 192 merged into the resource database of a "
                      "2560 × 1600 Xvfb; on Wayland, the output of a headless sway set to scale "
                      "2. The decoding row times one switch's frames in this process.",
                  {}};
  section.rows.push_back(Timed("X11: change → window at the detailed size, detailed frame drawn",
                               X11ChangeToNewSet, kShownBudget,
                               "the size polled once a millisecond"));
  section.rows.push_back(Timed("X11: longest ping answer during the switch",
                               X11LongestPingDuringSwitch, kWaitBudget,
                               "pings one after another for 150 ms"));
  section.rows.push_back(
      Timed("Wayland: word of scale 2 → first picture committed at scale 2", WaylandChangeToNewSet,
            kShownBudget, "from the viewer's protocol log; sway shows it at its next refresh"));
  section.rows.push_back(Timed("decoding one detailed frame, the longest of a switch",
                               LongestFrameDecode, kWaitBudget,
                               "the most either window does between two looks at its input"));
  return section;
}
