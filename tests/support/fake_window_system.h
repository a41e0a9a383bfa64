// A scripted window system for driving the real playback loop in unit tests: events are delivered
// at chosen pumps or moments, time is virtual, and every shown frame, run and wait is recorded.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <vector>

#include "playback/pause_length.h"
#include "shell/qov.h"

// The loading pumps are pumps 1 … 17; the pause of tick t ends with pump 17 + t.
inline constexpr int kLoadingPumps = 17;
constexpr int TickPump(int tick) {
  return kLoadingPumps + tick;
}

// How long a tick with a pause of `pause_us` µs lasts.
constexpr std::chrono::microseconds TickLasting(long long pause_us) {
  return std::chrono::microseconds(pause_us) + kTickTime;
}

class FakeWindowSystem final : public WindowSystem {
 public:
  using Event = std::function<void(QOV&)>;
  struct ProgramEnded {};  // thrown by End()
  struct ScriptDone {};    // thrown once the last scripted pump has run

  // Delivers the event inside pump number `pump` (counted from 1, ticks whose pumps the viewer
  // accounted for without running them included), after those scheduled before.
  void At(int pump, Event event) { script_.emplace(pump, std::move(event)); }
  // Delivers the event as input arriving at `moment` (virtual time, from 0 at the start): inside
  // the first pump at or after it.
  void AtMoment(std::chrono::nanoseconds moment, Event event) {
    timed_.emplace(Clock::time_point(moment), std::move(event));
  }
  void StopAfterPump(int pump) { last_pump_ = pump; }
  // Lets input be waited for at every tick, so that every tick is run one by one and none is
  // accounted for: the loop as it would run without the shortcut.
  void WakeEveryTick() { wake_every_tick_ = true; }

  std::span<std::uint32_t> AllocatePixels(std::size_t count) override {
    return store_.AllocatePixels(count);
  }
  void ShowWindow() override {}
  void Present(const Picture& picture) override {
    shown.push_back(static_cast<int>(picture.pixels[0]));
  }
  void ShowRun(const TickRun& run, const std::array<const Picture*, kFrameCount>&) override {
    runs.push_back(run);
  }
  Clock::time_point WaitForInput() override;
  void DispatchPending(QOV& window) override;
  Clock::time_point Now() override { return now_; }
  void WaitUntil(Clock::time_point deadline) override;
  [[noreturn]] void End() override;

  std::vector<int> shown;     // frame number of every tick's picture, ticks accounted for included
  std::vector<TickRun> runs;  // every run shown, in order
  std::vector<std::chrono::microseconds> ticks;  // length of every tick, accounted ones too
  int pumps = 0;                                 // pumps run or accounted for
  int ended_at_pump = 0;  // the pump during which End() was called, 0 while running

 private:
  // When the scripted pump `pump` comes in the latest run: at the end of its tick.
  Clock::time_point MomentOfPump(int pump) const;

  HeapPixelStore store_;
  std::multimap<int, Event> script_;
  std::multimap<Clock::time_point, Event> timed_;
  int last_pump_ = 1'000'000;
  bool wake_every_tick_ = false;
  Clock::time_point now_{};
};

// Holders for Image1 … Image18 with ready-made pictures of one pixel each, holding their frame
// number; the fake shows that number.
std::array<FrameHolder, kFrameCount> NumberedHolders();

// The real window on the fake system, run for a number of ticks.
struct Viewer {
  FakeWindowSystem system;
  QOV window{system, NumberedHolders()};

  // Runs the program until the pause of tick `ticks` has pumped, or until it ends.
  void Run(int ticks);
  // Frames shown by ticks 1 … (frame 0 of the loading left out).
  std::vector<int> TickFrames() const;
};

// Scripted events, as the shell would route them.
FakeWindowSystem::Event Key(unsigned char code);
FakeWindowSystem::Event MoveToPixel(int px, int py);  // offset from the picture's top-left pixel
FakeWindowSystem::Event MoveToUnits(float X, float Y);
FakeWindowSystem::Event Click();
FakeWindowSystem::Event DoubleClick();
