// The benchmarks' window system.
#include "bench/instrumented_window_system.h"

#include <atomic>

void InstrumentedWindowSystem::Present(const Picture& picture) {
  real_.Present(picture);
  if (first_present != Clock::time_point{}) return;
  first_present = Clock::now();
  if (after_first_present) after_first_present();
}

void InstrumentedWindowSystem::DispatchPending(QOV& window) {
  if (pump_counter)
    std::atomic_ref<long long>(*pump_counter).fetch_add(1, std::memory_order_relaxed);
  real_.DispatchPending(window);
}

void InstrumentedWindowSystem::WaitUntil(Clock::time_point deadline) {
  if (!spin_) return real_.WaitUntil(deadline);
  // The naive pause: keep the processor busy and read nothing until the time is up.
  while (Clock::now() < deadline) {
  }
}
