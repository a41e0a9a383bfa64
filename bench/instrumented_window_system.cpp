// The benchmarks' window system.
#include "bench/instrumented_window_system.h"

#include <atomic>

void InstrumentedWindowSystem::Present(const Picture& picture) {
  real_.Present(picture);
  if (first_present != Clock::time_point{}) return;
  first_present = Clock::now();
  if (after_first_present) after_first_present();
}

namespace {

void Count(SharedTickCount* counter, long long ticks) {
  if (counter) std::atomic_ref<long long>(counter->counted).fetch_add(ticks);
}

// The run the viewer sleeps through from now on, whose ticks the benchmark counts as they end;
// none once input ends it.
void Publish(SharedTickCount* counter, const TickRun* run) {
  if (!counter) return;
  if (run) {
    std::atomic_ref<long long>(counter->tick_ns)
        .store(std::chrono::duration_cast<std::chrono::nanoseconds>(run->tick).count());
  }
  std::atomic_ref<long long>(counter->run_start_ns)
      .store(
          run ? std::chrono::duration_cast<std::chrono::nanoseconds>(run->start.time_since_epoch())
                    .count()
              : 0);
}

}  // namespace

void InstrumentedWindowSystem::ShowRun(const TickRun& run,
                                       const std::array<const Picture*, kFrameCount>& frames) {
  run_ = run;
  real_.ShowRun(run, frames);
  if (!spin_) Publish(pump_counter, &run_);
}

WindowSystem::Clock::time_point InstrumentedWindowSystem::WaitForInput() {
  if (spin_) {
    // Every tick waits for its own pump; its frame goes to the screen as the real window draws,
    // in a wait that ends at once.
    real_.WaitUntil(Now());
    return Now();
  }
  const Clock::time_point arrival = real_.WaitForInput();
  // The ticks before the one input arrived in pumped nothing, and were not run.
  Publish(pump_counter, nullptr);
  Count(pump_counter, run_.TickAt(arrival));
  return arrival;
}

void InstrumentedWindowSystem::DispatchPending(QOV& window) {
  Count(pump_counter, 1);
  real_.DispatchPending(window);
}

void InstrumentedWindowSystem::WaitUntil(Clock::time_point deadline) {
  if (!spin_) return real_.WaitUntil(deadline);
  // The naive pause: keep the processor busy and read nothing until the time is up.
  while (Clock::now() < deadline) {
  }
}
