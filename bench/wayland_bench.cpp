// The Wayland window under a headless sway of the benchmark's own, beside imv (a Wayland image
// viewer) showing the same 18 frames: start-up, CPU per picture and memory, the viewer's and the
// compositor's together; and the window on an output at scale 2.
#include <signal.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <thread>

#include "bench/benchmarks.h"
#include "bench/frame_files.h"
#include "bench/process_stats.h"
#include "bench/statistics.h"
#include "bench/sway_events.h"
#include "bench/trace_moments.h"
#include "shell/picture_area.h"
#include "shell/qov.h"
#include "tests/e2e/viewer_process.h"
#include "tests/e2e/wayland/private_compositor.h"
#include "tests/e2e/wayland/sway_tree.h"
#include "tests/e2e/wayland/virtual_input.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
// Start-ups of each program, interleaved run by run with the other programs'.
constexpr int kStartRuns = 15;
// Each playback measurement is repeated this many times, each with a fresh compositor, and
// summarized by median, lowest and highest.
constexpr int kRepeats = 3;
constexpr double kCpuBudget = 0.15;            // ms per picture, viewer and compositor together
constexpr double kMemoryBudget = 12;           // MB
// Stands in for a count of qov's pictures: 8 s of playback is taken as 480 pictures.
constexpr double kOutputRefreshRate = 60;      // the headless output's, a second
constexpr double kScaleTwoMemoryBudget = 24;   // MB, with the detailed frames
constexpr double kScaleTwoRatioBudget = 0.75;  // of imv's start at scale 1

// QOV_BENCH_QUICK set to any value shortens each playback measurement from 8 to 2 seconds.
std::chrono::seconds MeasuringTime() {
  return std::chrono::seconds(std::getenv("QOV_BENCH_QUICK") ? 2 : 8);
}

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// Takes the options by value and appends each frame's path after them, so options such as -t come
// before the files.
std::vector<std::string> FrameFiles(std::vector<std::string> options) {
  for (int frame = 0; frame < kFrameCount; ++frame) options.push_back(FramePath(frame));
  return options;
}

const char kImv[] = "/usr/bin/imv-wayland";

// Whether a pointer position is given is what marks qov: it chooses how pictures are counted,
// whether the budgets apply and which rows are added.
struct Contender {
  std::string name;
  std::string executable;
  std::vector<std::string> arguments;
  std::optional<std::pair<int, int>> pointer;  // a pixel of the picture, for qov's speed
  bool scale_two = false;                      // on an output at scale 2
};

// One playback measurement; CPU figures come from differences of cumulative CPU seconds read
// before and after the measuring time.
struct Sample {
  double cpu_per_picture;   // ms, program and compositor
  double compositor_share;  // of that, the compositor's
  double pictures_per_second;
  double pss;          // MB: the program's proportional set size plus the compositor's growth in it
  double program_pss;  // MB: the program's proportional set size alone
  double growth;       // MB: the compositor's growth in resident size
  double program_share;   // % of a core, the program alone
  double together_share;  // % of a core, the program and the compositor
};

// Polls sway's tree every 20 ms for up to 5 s; a window whose width is still 0 is waited past.
SwayWindow WaitForWindow(const PrivateCompositor& compositor, pid_t pid) {
  for (const auto give_up = Clock::now() + 5s; Clock::now() < give_up;) {
    if (const auto window = compositor.WindowOf(pid); window && window->width > 0) return *window;
    std::this_thread::sleep_for(20ms);
  }
  throw std::runtime_error("the window did not appear in sway");
}

// Each call starts its own sway, so the CPU and memory figures belong to this program alone;
// sway's memory is read before the program starts and again after playback. The program is killed
// with SIGKILL only after every figure is read, so its teardown adds nothing to them.
Sample Measure(const Contender& contender) {
  PrivateCompositor compositor;
  if (contender.scale_two) compositor.SetOutputScale(2);
  VirtualInput input(compositor);  // before the program, so that its seat has a pointer
  input.MoveTo(0, 0);
  // The baseline memory is read only after this pause, once the virtual pointer has been created
  // and moved.
  std::this_thread::sleep_for(300ms);
  const pid_t sway = compositor.pid();
  const double sway_pss_before = MemoryMegabytes(sway, "smaps_rollup", "Pss");
  const double sway_rss_before = MemoryMegabytes(sway, "status", "VmRSS");
  // Subscribed before the program starts; only imv's measurement reads its events.
  SwayEvents events(compositor.ipc_socket());
  auto environment = compositor.Environment();
  ViewerProcess program(environment, contender.executable, contender.arguments);
  // Only waits for the window; the position is read again below, after the pause.
  WaitForWindow(compositor, program.pid());
  if (contender.pointer) {
    const auto [px, py] = *contender.pointer;
    // Past loading, when playback takes over; sway may still move a window it has just placed,
    // so where it is is read after that.
    std::this_thread::sleep_for(300ms);
    const SwayWindow window = WaitForWindow(compositor, program.pid());
    // Moved one pixel off first and then onto the target, so the last move is a real change of
    // position even if the pointer already rested there.
    input.MoveTo(window.x + kBorderWidth + px + 1, window.y + kBorderWidth + py + 1);
    input.MoveTo(window.x + kBorderWidth + px, window.y + kBorderWidth + py);
  }
  std::this_thread::sleep_for(1500ms);  // past the pause that was running

  Sample sample{};
  const double program_before = CpuSeconds(program.pid());
  const double sway_before = CpuSeconds(sway);
  const auto start = Clock::now();
  const auto end = start + MeasuringTime();
  // qov's pictures are the output's refreshes (60 a second), each showing what the frames current
  // during it make of it; imv's are its title's changes, which name each file.
  if (contender.pointer) std::this_thread::sleep_until(end);
  // For imv this call itself takes the measuring time, returning at the end; for qov the sleep
  // above did.
  const double titles =
      contender.pointer ? 0 : double(events.CountTitleChanges(program.pid(), end));
  // Measured rather than taken from MeasuringTime, since either wait may return a little late.
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const double pictures = contender.pointer ? kOutputRefreshRate * seconds : titles;
  const double sway_cpu = CpuSeconds(sway) - sway_before;
  const double cpu = CpuSeconds(program.pid()) - program_before + sway_cpu;
  // For example, 0.24 CPU seconds over 480 pictures gives 0.5 ms per picture; with no pictures the
  // figure is 0 rather than a division by zero.
  sample.cpu_per_picture = pictures > 0 ? 1000 * cpu / pictures : 0;
  sample.compositor_share = cpu > 0 ? sway_cpu / cpu : 0;
  sample.pictures_per_second = pictures / seconds;
  // Shares are percentages of one core: 0.4 CPU seconds over 8 s gives 5 %.
  sample.program_share = 100 * (cpu - sway_cpu) / seconds;
  sample.together_share = 100 * cpu / seconds;
  sample.program_pss = MemoryMegabytes(program.pid(), "smaps_rollup", "Pss");
  // The program's PSS plus the change in sway's PSS since before the program started; that change
  // may be negative.
  sample.pss = sample.program_pss + MemoryMegabytes(sway, "smaps_rollup", "Pss") - sway_pss_before;
  sample.growth = MemoryMegabytes(sway, "status", "VmRSS") - sway_rss_before;
  program.Signal(SIGKILL);
  program.WaitForExit(3s);
  return sample;
}

// The viewer's share of a core, and the viewer's and sway's together, against their budgets.
void AddShareRows(const std::string& name, const std::vector<double>& viewer_shares,
                  const std::vector<double>& together_shares, double together_budget,
                  std::vector<Row>& rows) {
  // The viewer's row is judged against kViewerShareBudget; only the combined row takes the budget
  // passed in, which differs between scale 1 and scale 2.
  const Summary alone = Summarize(viewer_shares), together = Summarize(together_shares);
  rows.push_back({name + ": viewer's share of a core",
                  WithSpread(alone.median, alone.low, alone.high, 2) + " %",
                  "≤ " + Fixed(kViewerShareBudget, 0) + " %", alone.median <= kViewerShareBudget,
                  ""});
  rows.push_back({name + ": viewer + sway, share of a core",
                  WithSpread(together.median, together.low, together.high, 2) + " %",
                  "≤ " + Fixed(together_budget, 0) + " %", together.median <= together_budget, ""});
}

// exec → the window mapped (sway maps it on the commit that brings its first picture), for qov,
// imv and qov on an output at scale 2, in turns; and qov's own moments.
std::vector<Row> MeasureWaylandStartUp() {
  // Two sways, one with an output at scale 2, each with its own event subscription, so the three
  // programs can be started in turns without restarting a compositor.
  PrivateCompositor compositor, dense;
  dense.SetOutputScale(2);
  SwayEvents events(compositor.ipc_socket()), dense_events(dense.ipc_socket());
  // One trace path serves both qov starters; TakeTraceMoments reads and removes the file after
  // each start, before the next program writes it.
  const std::string trace_path = "/tmp/qov-bench-wayland-trace";
  struct Starter {
    std::string name;
    const PrivateCompositor& compositor;
    SwayEvents& events;
    bool qov;
  };
  const std::vector<Starter> starters{{"qov", compositor, events, true},
                                      {"imv", compositor, events, false},
                                      {"qov at scale 2", dense, dense_events, true}};
  std::map<std::string, std::vector<double>> mapped;
  std::map<std::string, std::map<std::string, std::vector<double>>> moments;
  for (int run = 0; run < kStartRuns; ++run) {
    for (const Starter& starter : starters) {
      auto environment = starter.compositor.Environment();
      if (starter.qov) environment["QOV_TRACE_FILE"] = trace_path;
      // Taken before the process is spawned, so each time includes the spawn itself; the same
      // instant is the origin of the traced moments.
      const auto exec = Clock::now();
      ViewerProcess program(environment, starter.qov ? QOV_TRACED_EXECUTABLE : kImv,
                            starter.qov ? std::vector<std::string>{} : FrameFiles({}));
      // The time is taken when the event is read, so it includes the delay in reading sway's
      // socket; five seconds without the event fails the whole section.
      const auto seen = starter.events.WaitForNewWindow(program.pid(), exec + 5s);
      if (!seen) throw std::runtime_error("a window did not appear in sway");
      mapped[starter.name].push_back(Milliseconds(*seen - exec));
      program.Signal(SIGTERM);
      program.WaitForExit(3s);
      // Read only after the program has been told to end and waited for.
      if (starter.qov) TakeTraceMoments(trace_path, exec, moments[starter.name]);
    }
  }
  const auto spread = [](const std::vector<double>& values) {
    const Summary s = Summarize(values);
    return WithSpread(s.median, s.low, s.high, 1) + " ms";
  };
  const double imv = Summarize(mapped["imv"]).median;
  // Both ratios divide by imv's median at scale 1: 60 ms against 120 ms gives 0.5, within 0.6.
  const double ratio = Summarize(mapped["qov"]).median / imv;
  const double scale_two_ratio = Summarize(mapped["qov at scale 2"]).median / imv;
  // The rows draw on two sources: qov's own traced moments, and the mapped times heard from sway
  // for each starter.
  return {{"Wayland: exec → window created", spread(moments["qov"]["window_created"]), "", true,
           "connection, globals, shared memory, surfaces and the toplevel's first commit"},
          {"Wayland: exec → frame 0 committed", spread(moments["qov"]["first_present"]), "", true,
           "inside: after the compositor's first configure"},
          {"Wayland: exec → window mapped with frame 0", spread(mapped["qov"]), "", true,
           "sway's window event, heard on its IPC socket"},
          {"imv: exec → window mapped", spread(mapped["imv"]), "", true,
           "reference; imv may map its window before its picture is decoded"},
          {"qov ÷ imv", Fixed(ratio, 2), "≤ 0.6", ratio <= 0.6, "medians of the same run"},
          {"Wayland at scale 2: exec → frame 0 committed",
           spread(moments["qov at scale 2"]["first_present"]), "", true, "inside"},
          {"Wayland at scale 2: exec → window mapped with frame 0",
           spread(mapped["qov at scale 2"]), "", true, "sway's window event"},
          {"qov at scale 2 ÷ imv at scale 1", Fixed(scale_two_ratio, 2),
           "≤ " + Fixed(kScaleTwoRatioBudget, 2), scale_two_ratio <= kScaleTwoRatioBudget,
           "medians of the same run"}};
}

}  // namespace

Section MeasureWayland() {
  // Without the needed tools the section holds only a note and no rows, so nothing is measured or
  // judged.
  if (const std::string missing = PrivateCompositor::MissingTools(); !missing.empty()) {
    return {"Wayland", "Not measured: " + missing, {}};
  }
  // Start-up rows come first; CPU and memory rows are appended after them, and their indices are
  // recorded for the comparison with imv below.
  std::vector<Row> rows = MeasureWaylandStartUp();
  // The four qov contenders differ only in where the pointer rests on the picture; imv must stay
  // last, since the comparison below takes the last contender as the reference.
  const std::vector<Contender> contenders{
      {"qov, pointer at the bottom-right", QOV_TRACED_EXECUTABLE, {}, std::pair{511, 383}},
      {"qov, pointer at the top-left", QOV_TRACED_EXECUTABLE, {}, std::pair{0, 0}},
      {"qov, pointer at the top edge", QOV_TRACED_EXECUTABLE, {}, std::pair{256, 0}},
      {"qov, pointer at the centre", QOV_TRACED_EXECUTABLE, {}, std::pair{256, 192}},
      {"imv (the same JPEG files, 0.04 s slideshow)", kImv, FrameFiles({"-t", "0.04"}), {}}};
  // Summaries by contender, and the positions of each contender's CPU and memory rows, so the
  // comparison with imv can revisit them.
  std::vector<Summary> cpu, memory;
  std::vector<std::size_t> cpu_rows, memory_rows;
  for (const Contender& contender : contenders) {
    std::vector<double> cpus, shares, pss, rate, growth, program_shares, together_shares;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
      const Sample sample = Measure(contender);
      cpus.push_back(sample.cpu_per_picture);
      shares.push_back(sample.compositor_share);
      pss.push_back(sample.pss);
      rate.push_back(sample.pictures_per_second);
      growth.push_back(sample.growth);
      program_shares.push_back(sample.program_share);
      together_shares.push_back(sample.together_share);
    }
    cpu.push_back(Summarize(cpus));
    memory.push_back(Summarize(pss));
    const bool qov = contender.pointer.has_value();
    // imv's rows always count as met; they are the reference.
    const bool cpu_met = !qov || (cpu.back().median <= kCpuBudget);
    const bool memory_met = !qov || (memory.back().median <= kMemoryBudget);
    // Recorded before the push, so the index points at the row about to be added.
    cpu_rows.push_back(rows.size());
    rows.push_back({contender.name + ": CPU per picture (viewer + sway)",
                    WithSpread(cpu.back().median, cpu.back().low, cpu.back().high, 3) + " ms",
                    qov ? "≤ " + Fixed(kCpuBudget, 2) + " ms, below imv" : "", cpu_met,
                    Fixed(Summarize(rate).median, 0) + " pictures/s; sway's part " +
                        Fixed(100 * Summarize(shares).median, 0) + " %"});
    // Only qov gets the share rows, so the distance between a contender's CPU and memory rows
    // varies, which is why their indices are recorded.
    if (qov)
      AddShareRows(contender.name, program_shares, together_shares, kTogetherShareBudget, rows);
    memory_rows.push_back(rows.size());
    rows.push_back(
        {contender.name + ": memory (PSS of viewer + sway growth)",
         WithSpread(memory.back().median, memory.back().low, memory.back().high, 1) + " MB",
         qov ? "≤ " + Fixed(kMemoryBudget, 0) + " MB, below imv" : "", memory_met,
         "sway's growth in resident size " + Fixed(Summarize(growth).median, 1) + " MB"});
  }
  // Each qov row also below the reference measured in the same run.
  const std::size_t reference = contenders.size() - 1;
  // A qov row stays met only if its median is also strictly below imv's: a CPU median of 0.10 ms
  // meets the 0.15 ms budget, yet fails against imv at 0.08 ms.
  for (std::size_t at = 0; at < reference; ++at) {
    rows[cpu_rows[at]].met = rows[cpu_rows[at]].met && cpu[at].median < cpu[reference].median;
    rows[memory_rows[at]].met =
        rows[memory_rows[at]].met && memory[at].median < memory[reference].median;
  }
  // qov on an output at scale 2, with the detailed frames.
  const Contender scale_two{
      "qov at scale 2, pointer at the top-left", QOV_TRACED_EXECUTABLE, {}, std::pair{0, 0}, true};
  // Only memory is reported from these runs; their CPU figures go unused.
  std::vector<double> pss, program_pss, growth;
  for (int repeat = 0; repeat < kRepeats; ++repeat) {
    const Sample sample = Measure(scale_two);
    pss.push_back(sample.pss);
    program_pss.push_back(sample.program_pss);
    growth.push_back(sample.growth);
  }
  const Summary scale_two_memory = Summarize(pss);
  // Index of the top-left contender at scale 1, the same pointer position as this scale-2 run,
  // whose memory is shown beside it.
  const std::size_t kTopLeft = 1;
  rows.push_back(
      {scale_two.name + ": memory (PSS of viewer + sway growth)",
       WithSpread(scale_two_memory.median, scale_two_memory.low, scale_two_memory.high, 1) + " MB",
       "≤ " + Fixed(kScaleTwoMemoryBudget, 0) + " MB",
       scale_two_memory.median <= kScaleTwoMemoryBudget,
       "the viewer's own PSS " + Fixed(Summarize(program_pss).median, 1) +
           " MB; sway's growth in resident size " + Fixed(Summarize(growth).median, 1) +
           " MB; at scale 1: " + Fixed(memory[kTopLeft].median, 1) + " MB"});
  // The detailed frames at speed: a mix of four times the pixels at every refresh.
  for (const auto& [where, pixel] :
       {std::pair{"centre", std::pair{256, 192}}, std::pair{"bottom-right", std::pair{511, 383}}}) {
    // Only the shares of a core are reported from these runs, against kScaleTwoTogetherShareBudget
    // for the viewer and sway together.
    const Contender at_speed{std::string("qov at scale 2, pointer at the ") + where,
                             QOV_TRACED_EXECUTABLE,
                             {},
                             pixel,
                             true};
    std::vector<double> program_shares, together_shares;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
      const Sample sample = Measure(at_speed);
      program_shares.push_back(sample.program_share);
      together_shares.push_back(sample.together_share);
    }
    AddShareRows(at_speed.name, program_shares, together_shares, kScaleTwoTogetherShareBudget,
                 rows);
  }
  // The description reads MeasuringTime() again, so the duration it states matches the one used,
  // the quick setting included.
  return {
      "Wayland",
      "A headless sway 1.7 of the benchmark's own (pixman renderer, 1024 × 768 output). "
      "Start-up: qov and imv (a Wayland image viewer, on the same 18 JPEG files) are started " +
          std::to_string(kStartRuns) +
          " times in turns; the window is seen when sway announces it on its IPC socket, "
          "which it does on the commit that brings the window's first picture. CPU and "
          "memory: each program plays for " +
          std::to_string(MeasuringTime().count()) + " s, " + std::to_string(kRepeats) +
          " times, each time alone with a fresh sway; the pointer comes from a virtual "
          "pointer. qov's pictures are the output's refreshes, 60 a second, each showing what the "
          "frames current during it make of it (its ticks are accounted, not run one by one, so "
          "they are no count of pictures); imv's pictures are its title's changes (it names "
          "the file shown). CPU is the program's and sway's (`schedstat`), memory the "
          "program's PSS plus sway's growth in it. At scale 2 sway's output is 2048 × 1536 "
          "at scale 2 (1024 × 768 logical), in a sway of its own; its start-up stands beside "
          "imv's at scale 1 in the same turns.",
      rows};
}
