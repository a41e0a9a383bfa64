// The soak run: the real viewer under a storm of random real input for a given time, after which
// it must still answer Escape within 2 s with status 0, its resident memory grown by under 1 MiB.
// Usage (inside scripts/with-xvfb): soak_driver <viewer executable> <seconds> [seed]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <thread>

#include "tests/e2e/running_viewer.h"
#include "tests/reliability/soak_storm.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr long kAllowedGrowthKib = 1024;

int Soak(const std::string& executable, int seconds, std::uint32_t seed) {
  InputStorm storm(seed);
  RunningViewer running({}, executable);  // returns once playback is under way
  // Start-up ends in the first pause, where the window studies the frames it will mix at speed
  // (some milliseconds, and about a megabyte at scale 1) while frame 1 is on screen already.
  std::this_thread::sleep_for(300ms);
  ViewerProcess& viewer = running.process;
  const Window window = running.window;
  const auto resident_kib = [&viewer] { return viewer.StatusValue("VmRSS"); };
  const long start_kib = resident_kib();
  long peak_kib = start_kib;

  const auto started = Clock::now();
  const auto deadline = started + std::chrono::seconds(seconds);
  auto next_report = started + 60s;
  while (Clock::now() < deadline) {
    storm.Run(window, std::min(deadline, Clock::now() + 5s));
    if (viewer.WaitForExit(0ms)) {
      std::fprintf(stderr, "soak: the viewer ended during the storm, status %d\n",
                   *viewer.WaitForExit(0ms));
      return 1;
    }
    const long now_kib = resident_kib();
    peak_kib = std::max(peak_kib, now_kib);
    if (Clock::now() >= next_report) {
      std::printf("soak: %3lld s: resident memory %ld KiB\n",
                  static_cast<long long>((Clock::now() - started) / 1s), now_kib);
      std::fflush(stdout);
      next_report += 60s;
    }
  }
  const long end_kib = resident_kib();
  const double stormed = std::chrono::duration<double>(Clock::now() - started).count();

  storm.TypeEscape();
  const auto escaped = Clock::now();
  const std::optional<int> status = viewer.WaitForExit(2s);
  const double ending = std::chrono::duration<double>(Clock::now() - escaped).count();

  const StormCounts& counts = storm.counts();
  std::printf(
      "soak: %.1f s of input (seed %u): %ld keys, %ld pointer moves, %ld primary clicks "
      "or drags, %ld other button presses\n",
      stormed, seed, counts.keys, counts.moves, counts.clicks, counts.other_buttons);
  std::printf(
      "soak: resident memory %ld KiB after start-up, %ld KiB at the end (peak %ld KiB): "
      "grew %ld KiB\n",
      start_kib, end_kib, peak_kib, end_kib - start_kib);
  if (!status) {
    std::fprintf(stderr, "soak: FAILED: the viewer did not end within 2 s of Escape\n");
    return 1;
  }
  std::printf("soak: Escape ended it in %.3f s with status %d\n", ending, *status);
  if (*status != 0) {
    std::fprintf(stderr, "soak: FAILED: status %d\n", *status);
    return 1;
  }
  if (end_kib - start_kib >= kAllowedGrowthKib) {
    std::fprintf(stderr, "soak: FAILED: memory grew by %ld KiB\n", end_kib - start_kib);
    return 1;
  }
  std::printf("soak: passed\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: soak_driver <viewer executable> <seconds> [seed]\n");
    return 2;
  }
  try {
    const auto seed = static_cast<std::uint32_t>(argc == 4 ? std::stoul(argv[3]) : 1);
    return Soak(argv[1], std::stoi(argv[2]), seed);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "soak: %s\n", error.what());
    return 1;
  }
}
