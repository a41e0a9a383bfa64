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

void Count(long long* counter, long long pumps) {
  if (counter) std::atomic_ref<long long>(*counter).fetch_add(pumps, std::memory_order_relaxed);
}

}  // namespace

WindowSystem::Clock::time_point InstrumentedWindowSystem::WaitForInput() {
  if (spin_) {
    // Every tick waits for its own pump; its frame goes to the screen as the real window draws,
    // in a wait that ends at once.
    real_.WaitUntil(Now());
    return Now();
  }
  const Clock::time_point arrival = real_.WaitForInput();
  // The ticks before the one input arrived in pumped nothing, and were not run.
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
