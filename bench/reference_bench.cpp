// qov beside two other viewers showing the same 18 frames: gifview playing them as a GIF at 25
// frames a second, and feh as a slideshow of the JPEG files; and qov on a desktop at scale 2. CPU
// per picture shown and memory, each program alone with a fresh X server, so that the server's
// growth is the program's own.
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "bench/benchmarks.h"
#include "bench/frame_files.h"
#include "bench/process_stats.h"
#include "bench/pump_counter.h"
#include "bench/screen_picture_counter.h"
#include "bench/statistics.h"
#include "shell/picture_area.h"
#include "tests/e2e/private_x_server.h"
#include "tests/e2e/running_viewer.h"
#include "tests/e2e/scale_two_x_desktop.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRepeats = 3;
// Rounds of qov at full speed and the client that draws at every word of a refresh, in turns.
constexpr int kPictureRounds = 5;
constexpr double kCpuBudget = 0.15;           // ms per picture, viewer and X server together
constexpr double kCpuShareOfGifview = 0.5;    // at the bottom-right, where each tick is a pause
constexpr double kMemoryBudget = 12;          // MB
constexpr double kScaleTwoMemoryBudget = 24;  // MB, with the detailed frames
constexpr double kServerShareBudget = 5;      // percent of a core, at full speed
// Xvfb's refresh counter (the Present extension's MSC) moves on every 16.667 ms.
constexpr double kRefreshRate = 60;

std::chrono::seconds MeasuringTime() {
  return std::chrono::seconds(std::getenv("QOV_BENCH_QUICK") ? 2 : 8);
}

// The same frames as a looping GIF at 25 frames a second, made once with ImageMagick.
std::string FramesAsGif() {
  const std::string gif = std::filesystem::temp_directory_path() / "qov-bench-frames.gif";
  if (std::filesystem::exists(gif)) return gif;
  std::string command = "convert -delay 4 -loop 0";
  for (int frame = 0; frame < kFrameCount; ++frame) {
    command += ' ';
    command += FramePath(frame);
  }
  if (std::system((command + " " + gif).c_str()) != 0) {
    throw std::runtime_error("ImageMagick could not make " + gif);
  }
  return gif;
}

struct Contender {
  std::string name;
  std::string executable;
  std::vector<std::string> arguments;
  std::function<void(XSession&, Window)> steer;  // once its window is up
  // qov's pictures are the screen's refreshes, each showing what its frames made of it (a mix at
  // speed; near the top-left the same blur standing); the others' are the changes of their windows.
  bool pictures_are_refreshes = false;
  // On a screen of 2560 x 1600 whose desktop publishes a scale of 2 (Xft.dpi 192).
  bool scale_two = false;
};

struct Sample {
  double cpu_per_picture;      // ms, program and X server
  double server_share;         // of that, the X server's
  double server_core_share;    // percent of a core, the X server's
  double program_core_share;   // percent of a core, the program's
  double pictures_per_second;  // on screen
  double refreshes;            // counted
  double unannounced;          // refreshes that came while the X server did not run
  double announced_without_picture;
  double ticks_per_second;  // qov's, counted by its event pumps
  double pss;       // MB: the program's proportional set size plus the X server's growth in it
  double peak;      // MB: the program's peak resident size
  double x_growth;  // MB: the X server's growth in resident size
};

Sample Measure(const Contender& contender) {
  PrivateXServer server(contender.scale_two ? DenseScreen() : XServerSettings{});
  if (contender.scale_two) PublishResourceDpi(server.name(), 192);
  const pid_t server_pid = XServerPid(server.name());
  std::this_thread::sleep_for(300ms);
  const double server_pss_before = MemoryMegabytes(server_pid, "smaps_rollup", "Pss");
  const double server_rss_before = MemoryMegabytes(server_pid, "status", "VmRSS");
  Sample sample{};
  {
    XSession x(server.name().c_str());
    PumpCounter ticks;
    ViewerProcess program({{"DISPLAY", server.name()}, {"QOV_COUNTER_FILE", ticks.path()}},
                          contender.executable, contender.arguments);
    Window window = 0;
    const auto appear = Clock::now() + 5s;
    while (!(window = x.FindAnyWindow()) && Clock::now() < appear) {
      std::this_thread::sleep_for(10ms);
    }
    if (!window) throw std::runtime_error(contender.name + "'s window did not appear");
    if (contender.steer) {
      std::this_thread::sleep_for(300ms);  // past loading, when playback takes over
      contender.steer(x, window);
    }
    std::this_thread::sleep_for(1500ms);  // past the pause that was running

    {
      ScreenPictureCounter counter(server.name(), static_cast<xcb_window_t>(window));
      const double program_before = CpuSeconds(program.pid());
      const double server_before = CpuSeconds(server_pid);
      const long long ticks_before = ticks.Read();
      const auto start = Clock::now();
      const ScreenPictureCounter::Count count = counter.CountUntil(start + MeasuringTime());
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      const double server_cpu = CpuSeconds(server_pid) - server_before;
      const double cpu = CpuSeconds(program.pid()) - program_before + server_cpu;
      const double ticks_counted = double(ticks.Read() - ticks_before);
      // The refreshes counted span a little less than the CPU time's seconds: the pictures are
      // taken at the rate they came in them.
      sample.pictures_per_second =
          count.refreshes > 0 ? kRefreshRate * double(count.pictures) / double(count.refreshes) : 0;
      sample.refreshes = double(count.refreshes);
      sample.unannounced = double(count.refreshes - count.announced);
      sample.announced_without_picture = double(count.announced - count.pictures);
      const double per = contender.pictures_are_refreshes ? kRefreshRate * seconds
                                                          : sample.pictures_per_second * seconds;
      sample.cpu_per_picture = per > 0 ? 1000 * cpu / per : 0;
      sample.server_share = cpu > 0 ? server_cpu / cpu : 0;
      sample.server_core_share = 100 * server_cpu / seconds;
      sample.program_core_share = 100 * (cpu - server_cpu) / seconds;
      sample.ticks_per_second = ticks_counted / seconds;
    }
    sample.pss = MemoryMegabytes(program.pid(), "smaps_rollup", "Pss") +
                 MemoryMegabytes(server_pid, "smaps_rollup", "Pss") - server_pss_before;
    sample.peak = MemoryMegabytes(program.pid(), "status", "VmHWM");
    sample.x_growth = MemoryMegabytes(server_pid, "status", "VmRSS") - server_rss_before;
    program.Signal(SIGKILL);
    program.WaitForExit(3s);
  }
  server.Kill();
  return sample;
}

// The pointer on a pixel of the picture (in the ordinary set's pixels; window pixels are `scale`
// times as many), moved there in two steps so that a move is reported.
std::function<void(XSession&, Window)> PointerAt(int px, int py, int scale = 1) {
  return [px, py, scale](XSession& x, Window window) {
    x.MovePointer(window, scale * (kBorderWidth + px) + 1, scale * (kBorderWidth + py) + 1);
    x.MovePointer(window, scale * (kBorderWidth + px), scale * (kBorderWidth + py));
  };
}

// Refreshes the X server ran for that showed no new picture, summed over the rounds, with what
// the rounds saw besides.
struct PicturesOnScreen {
  std::vector<double> rates, refreshes, unannounced;
  double missed = 0;

  void Add(const Sample& sample) {
    rates.push_back(sample.pictures_per_second);
    refreshes.push_back(sample.refreshes);
    unannounced.push_back(sample.unannounced);
    missed += sample.announced_without_picture;
  }

  std::string Rate() const {
    const Summary rate = Summarize(rates);
    return WithSpread(rate.median, rate.low, rate.high, 1) + " a second";
  }

  std::string Note() const {
    const Summary unannounced_summary = Summarize(unannounced);
    return "in " + std::to_string(rates.size()) + " runs of " +
           Fixed(Summarize(refreshes).median, 0) + " refreshes, " +
           WithSpread(unannounced_summary.median, unannounced_summary.low, unannounced_summary.high,
                      0) +
           " a run came while the X server did not run, and " + Fixed(missed, 0) +
           " in all that it ran for showed no new picture";
  }
};

// qov at full speed beside the best any program can do on the same server: the client that draws
// at every word of a refresh. The two run in turns, so that both meet the same moments of a
// shared machine.
Row ComparePicturesOnScreen(const Contender& qov) {
  const Contender every_refresh{
      "a client that draws at every word of a refresh", EVERY_REFRESH_EXECUTABLE, {}, nullptr};
  PicturesOnScreen viewer, reference;
  for (int round = 0; round < kPictureRounds; ++round) {
    viewer.Add(Measure(qov));
    reference.Add(Measure(every_refresh));
  }
  return {qov.name + ": pictures on screen", viewer.Rate(),
          "a new one at every refresh (" + Fixed(kRefreshRate, 0) +
              " Hz) the X server ran for, missing no more than the client that draws at every "
              "word of a refresh",
          viewer.missed <= reference.missed,
          viewer.Note() + "; that client: " + reference.Rate() + ", " + reference.Note()};
}

}  // namespace

Section MeasureAgainstReferences() {
  std::vector<std::string> slideshow{"--slideshow-delay", "0.04"};
  for (int frame = 0; frame < kFrameCount; ++frame) slideshow.push_back(FramePath(frame));
  const std::vector<Contender> contenders{
      {"qov, pointer at the bottom-right", QOV_TRACED_EXECUTABLE, {}, PointerAt(511, 383), true},
      {"qov, pointer at the top-left", QOV_TRACED_EXECUTABLE, {}, PointerAt(0, 0), true},
      {"gifview (a GIF of the same frames, 25 frames/s)",
       "/usr/bin/gifview",
       {"--animate", FramesAsGif()},
       nullptr},
      {"feh (the same JPEG files, 0.04 s slideshow)", "/usr/bin/feh", slideshow, nullptr},
      {"qov at scale 2, pointer at the top-left",
       QOV_TRACED_EXECUTABLE,
       {},
       PointerAt(0, 0, 2),
       true,
       true},
      {"qov at scale 2, pointer at the centre",
       QOV_TRACED_EXECUTABLE,
       {},
       PointerAt(256, 192, 2),
       true,
       true},
      {"qov at scale 2, pointer at the bottom-right",
       QOV_TRACED_EXECUTABLE,
       {},
       PointerAt(511, 383, 2),
       true,
       true}};

  std::vector<Summary> cpu, memory, server_core, rates, program_core, together_core;
  std::vector<Row> rows;
  const std::size_t kBottomRight = 0, kTopLeft = 1, kGifview = 2, kFeh = 3, kScaleTwo = 4;
  const std::size_t kScaleTwoAtSpeed[] = {5, 6};
  const std::size_t kRowsPerContender = 3;
  for (std::size_t at = 0; at < contenders.size(); ++at) {
    const Contender& contender = contenders[at];
    std::vector<double> cpus, server_shares, server_cores, pss, rate, ticks, peak, growth,
        program_cores, together_cores;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
      const Sample sample = Measure(contender);
      cpus.push_back(sample.cpu_per_picture);
      server_shares.push_back(sample.server_share);
      server_cores.push_back(sample.server_core_share);
      pss.push_back(sample.pss);
      rate.push_back(sample.pictures_per_second);
      ticks.push_back(sample.ticks_per_second);
      peak.push_back(sample.peak);
      growth.push_back(sample.x_growth);
      program_cores.push_back(sample.program_core_share);
      together_cores.push_back(sample.program_core_share + sample.server_core_share);
    }
    program_core.push_back(Summarize(program_cores));
    together_core.push_back(Summarize(together_cores));
    cpu.push_back(Summarize(cpus));
    memory.push_back(Summarize(pss));
    server_core.push_back(Summarize(server_cores));
    rates.push_back(Summarize(rate));
    const double tick_rate = Summarize(ticks).median;
    const std::string pictures = contender.pictures_are_refreshes
                                     ? Fixed(kRefreshRate, 0) + " refreshes/s, " +
                                           Fixed(rates.back().median, 0) + " new pictures/s, " +
                                           Fixed(tick_rate, 0) + " ticks/s"
                                     : Fixed(rates.back().median, 0) + " pictures/s";
    rows.push_back({contender.name + ": CPU per picture (viewer + X)",
                    WithSpread(cpu.back().median, cpu.back().low, cpu.back().high, 3) + " ms", "",
                    true,
                    pictures + "; the X server's part " +
                        Fixed(100 * Summarize(server_shares).median, 0) + " %"});
    rows.push_back(
        {contender.name + ": memory (PSS of viewer + X growth)",
         WithSpread(memory.back().median, memory.back().low, memory.back().high, 1) + " MB", "",
         true,
         "peak RSS " + Fixed(Summarize(peak).median, 1) + " MB + X growth " +
             Fixed(Summarize(growth).median, 1) + " MB"});
    rows.push_back(
        {contender.name + ": the X server's share of a core",
         WithSpread(server_core.back().median, server_core.back().low, server_core.back().high, 2) +
             " %",
         "", true, ""});
  }
  // The budgets, and qov ahead of every reference in the same run.
  for (std::size_t at : {kBottomRight, kTopLeft}) {
    bool ahead_in_cpu = true, ahead_in_memory = memory[at].median <= kMemoryBudget;
    for (std::size_t reference = kGifview; reference <= kFeh; ++reference) {
      ahead_in_cpu = ahead_in_cpu && cpu[at].median < cpu[reference].median;
      ahead_in_memory = ahead_in_memory && memory[at].median < memory[reference].median;
    }
    Row& cpu_row = rows[kRowsPerContender * at];
    cpu_row.note += "; " + Fixed(cpu[at].median / cpu[kGifview].median, 2) + " × gifview's";
    if (at == kBottomRight) {
      cpu_row.budget = "≤ " + Fixed(kCpuShareOfGifview, 1) + " × gifview's";
      cpu_row.met = cpu[at].median <= kCpuShareOfGifview * cpu[kGifview].median;
    } else {
      cpu_row.budget = "≤ " + Fixed(kCpuBudget, 2) + " ms, below every reference";
      cpu_row.met = ahead_in_cpu && cpu[at].median <= kCpuBudget;
    }
    Row& memory_row = rows[kRowsPerContender * at + 1];
    memory_row.budget = "≤ " + Fixed(kMemoryBudget, 0) + " MB, below every reference";
    memory_row.met = ahead_in_memory;
  }
  // At full speed the X server draws no more pictures than the screen shows, and no fewer.
  Row& server_row = rows[kRowsPerContender * kTopLeft + 2];
  server_row.budget = "≤ " + Fixed(kServerShareBudget, 0) + " %";
  server_row.met = server_core[kTopLeft].median <= kServerShareBudget;
  server_row.note = "gifview: " + Fixed(server_core[kGifview].median, 2) +
                    " %, feh: " + Fixed(server_core[kFeh].median, 2) + " %";
  Row& scale_two_memory_row = rows[kRowsPerContender * kScaleTwo + 1];
  scale_two_memory_row.budget = "≤ " + Fixed(kScaleTwoMemoryBudget, 0) + " MB";
  scale_two_memory_row.met = memory[kScaleTwo].median <= kScaleTwoMemoryBudget;
  scale_two_memory_row.note += "; at scale 1: " + Fixed(memory[kTopLeft].median, 1) + " MB";
  // The detailed frames at speed: a mix of four times the pixels at every refresh.
  for (const std::size_t at : kScaleTwoAtSpeed) {
    const Summary& alone = program_core[at];
    const Summary& together = together_core[at];
    rows.push_back({contenders[at].name + ": the viewer's share of a core",
                    WithSpread(alone.median, alone.low, alone.high, 2) + " %",
                    "≤ " + Fixed(kViewerShareBudget, 0) + " %", alone.median <= kViewerShareBudget,
                    ""});
    rows.push_back({contenders[at].name + ": viewer + X server, share of a core",
                    WithSpread(together.median, together.low, together.high, 2) + " %",
                    "≤ " + Fixed(kScaleTwoTogetherShareBudget, 0) + " %",
                    together.median <= kScaleTwoTogetherShareBudget, ""});
  }
  // At the top-left every refresh shows the same blur, the even mix of all the frames; towards the
  // bottom-right each refresh's mix is new.
  rows.push_back(ComparePicturesOnScreen(contenders[kBottomRight]));
  return {"Beside other viewers",
          "Each program plays the same 18 frames for " + std::to_string(MeasuringTime().count()) +
              " s, " + std::to_string(kRepeats) +
              " times, each time alone with a fresh Xvfb. A picture is a refresh of the screen "
              "that shows a change of the program's window, counted by the X server's own order "
              "of events: a watcher on a connection of its own hears of every drawing into the "
              "window as the server makes it (DAMAGE, raw rectangles: one event a drawn area, "
              "nothing to clear, so none is missed while the watcher is slow) and of every "
              "refresh (Present, `NotifyMSC` asked by number for each value of the refresh "
              "counter, in batches, on a window of its own; word the program asks for about its "
              "own window counts too, whichever comes first: the server answers each question on "
              "a millisecond timer of its own, so two words of one refresh can be a millisecond "
              "apart, and qov draws within that millisecond of its word; with the watcher's own "
              "word alone some 15 % of refreshes looked empty for that). A "
              "refresh shows a picture when a drawing came between its first word and the first "
              "word of the refresh before, so two drawings in one interval are one picture on "
              "screen and one drawing is never two. Xvfb's counter moves on every 16.667 ms; a "
              "refresh that passed while the server itself did not run (on this shared machine, "
              "from a few to some 60 of 480, for every program alike) is announced late, together "
              "with the next: it counts in the figure as a refresh without a picture, but is "
              "not compared, since no drawing could show then. The server also runs late at "
              "times, so that a drawing sent at once on its word reaches it only after the next "
              "refresh, and the machine at times does not run a program for tens of "
              "milliseconds; how often is measured on the same server by a client that draws at "
              "every word of a refresh and does nothing else (a box of 270 × 200 pixels, in two "
              "colours in turn, asking for the next two refreshes by number). qov at full speed "
              "and that client run in turns, " +
              std::to_string(kPictureRounds) +
              " times each, and qov leaves no more refreshes the server ran for without a new "
              "picture, summed over the runs, than that client does. The same count stands "
              "beside every program, and its cost to the server (one event a drawn area; a "
              "timer and an event a refresh) is counted against each. qov's CPU per picture is per "
              "refresh of the screen: each refresh shows what the frames current during it make "
              "of it, a new mix at speed or, near the top-left, the same blur standing (its ticks "
              "are accounted, not run one by one, so they are no count of pictures). CPU per "
              "picture is the CPU time of the program and the X "
              "server (`/proc/PID/task/*/schedstat`) over those pictures; the X server's share of "
              "a core "
              "is its CPU time over the same seconds. Memory is the program's "
              "proportional set size plus the X server's growth in it since before the program "
              "started (`/proc/PID/smaps_rollup`), so that memory both map, such as shared "
              "images, is split between them rather than counted twice, and pictures a program "
              "keeps in the server count as its own; the peak resident size and the server's "
              "growth in resident size stand beside it. At scale 2 qov runs on a screen of "
              "2560 × 1600 whose desktop publishes `Xft.dpi: 192` (merged with `xrdb`), showing "
              "the detailed frames in a window of twice the size.",
          rows};
}
