// The viewer as the benchmarks run it: the same start-up and playback, with the moments of its
// start-up written to $QOV_TRACE_FILE and its pictures counted when it ends. Built twice: with the
// real sleeping pause and with a spinning one (QOV_SPINNING_PAUSE).
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "bench/instrumented_window_system.h"
#include "frames/frame_set.h"
#include "shell/open_window_system.h"
#include "shell/qov.h"

namespace {

FILE* trace = nullptr;
InstrumentedWindowSystem* instrumented = nullptr;

void Mark(const char* moment, WindowSystem::Clock::time_point when) {
  if (!trace) return;
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch());
  std::fprintf(trace, "%s %lld\n", moment, static_cast<long long>(ns.count()));
}

void Mark(const char* moment) {
  Mark(moment, WindowSystem::Clock::now());
}

// Written as it happens: the viewer may end through a signal, which writes nothing more.
void MarkFirstPresent() {
  Mark("first_present", instrumented->first_present);
  if (trace) std::fflush(trace);
}

// The pump count lives in a file that the driver maps too, so it can count ticks from outside.
SharedTickCount* MapPumpCounter() {
  const char* path = std::getenv("QOV_COUNTER_FILE");
  if (!path) return nullptr;
  const int fd = open(path, O_RDWR | O_CREAT, 0600);
  if (fd < 0 || ftruncate(fd, sizeof(SharedTickCount)) != 0) return nullptr;
  void* memory = mmap(nullptr, sizeof(SharedTickCount), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  return memory == MAP_FAILED ? nullptr : static_cast<SharedTickCount*>(memory);
}

#ifdef QOV_SPINNING_PAUSE
constexpr bool kSpin = true;
#else
constexpr bool kSpin = false;
#endif

}  // namespace

int main() {
  if (const char* path = std::getenv("QOV_TRACE_FILE")) trace = std::fopen(path, "w");
  Mark("main");
  try {
    auto holders = PrepareFrameHolders(BuiltInFrameRecords(1), 1);
    Mark("decoded");
    const auto real = OpenWindowSystem();
    if (const int scale = real->PictureScale(); scale != 1) {
      holders = PrepareFrameHolders(BuiltInFrameRecords(scale), scale);
      ForgetPages(BuiltInFrameRecords(1));
    }
    Mark("window_created");
    InstrumentedWindowSystem window_system(*real, kSpin);
    instrumented = &window_system;
    window_system.pump_counter = MapPumpCounter();
    window_system.after_first_present = MarkFirstPresent;
    QOV window(window_system, std::move(holders));
    window_system.ShowWindow();
    Mark("shown");
    if (trace) std::fflush(trace);
    window.RunPlayback();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "qov: %s\n", error.what());
    return 1;
  }
}
