// A window system for the benchmarks: the real one, with its first picture timed and its
// ticks counted (those accounted for in a run too), and optionally the naive pause that runs every
// tick one by one and spins instead of sleeping.
#pragma once

#include <chrono>
#include <cstdlib>

#include "bench/pump_counter.h"
#include "shell/window_system.h"

class InstrumentedWindowSystem final : public WindowSystem {
 public:
  InstrumentedWindowSystem(WindowSystem& real, bool spin_while_waiting)
      : real_(real), spin_(spin_while_waiting) {}

  std::span<std::uint32_t> AllocatePixels(std::size_t count) override {
    return real_.AllocatePixels(count);
  }
  PictureRoom AllocateWhole(Box size) override { return real_.AllocateWhole(size); }
  void ToDisplayFormat(std::span<std::uint32_t> pixels) override { real_.ToDisplayFormat(pixels); }
  int PictureScale() override { return real_.PictureScale(); }
  void Attach(QOV& window) override { real_.Attach(window); }
  void ShowWindow() override { real_.ShowWindow(); }
  void Present(const Picture& picture) override;
  void ShowRun(const TickRun& run, const std::array<const Picture*, kFrameCount>& frames) override;
  Clock::time_point WaitForInput() override;
  void DispatchPending(QOV& window) override;
  Clock::time_point Now() override { return real_.Now(); }
  void WaitUntil(Clock::time_point deadline) override;
  [[noreturn]] void End() override {
    real_.End();
    std::abort();  // not reached: End never returns
  }

  Clock::time_point first_present{};
  SharedTickCount* pump_counter = nullptr;  // shared with the benchmark driver when set
  void (*after_first_present)() = nullptr;

 private:
  WindowSystem& real_;
  bool spin_;
  TickRun run_;
};
