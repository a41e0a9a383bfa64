// The scripted window system.
#include "tests/support/fake_window_system.h"

#include "shell/picture_area.h"

// The clock stands still here and moves on at the wait that follows, to the end of the tick
// during which the input arrived.
WindowSystem::Clock::time_point FakeWindowSystem::WaitForInput() {
  const TickRun& run = runs.back();
  const auto tick_length = std::chrono::duration_cast<std::chrono::microseconds>(run.tick);
  ticks.push_back(tick_length);
  if (wake_every_tick_) return now_;
  Clock::time_point arrival = MomentOfPump(last_pump_);
  if (const auto next = script_.upper_bound(pumps); next != script_.end()) {
    arrival = std::min(arrival, MomentOfPump(next->first));
  }
  if (!timed_.empty()) arrival = std::min(arrival, std::max(timed_.begin()->first, now_));
  // The ticks before the one input arrived in are accounted for: each showed its frame, and its
  // pump dispatched nothing.
  const std::int64_t tick = run.TickAt(arrival);
  for (std::int64_t each = 1; each <= tick; ++each) {
    shown.push_back(run.FrameOf(each));
    ticks.push_back(tick_length);
  }
  pumps += static_cast<int>(tick);
  return arrival;
}

FakeWindowSystem::Clock::time_point FakeWindowSystem::MomentOfPump(int pump) const {
  const TickRun& run = runs.back();
  // The pump of the tick under way is the next one.
  return run.EndOf(std::max(pump - pumps - 1, 0));
}

void FakeWindowSystem::DispatchPending(QOV& window) {
  ++pumps;
  auto [first, last] = script_.equal_range(pumps);
  for (auto it = first; it != last; ++it) it->second(window);
  while (!timed_.empty() && timed_.begin()->first <= now_) {
    const auto node = timed_.extract(timed_.begin());
    node.mapped()(window);
  }
  if (pumps >= last_pump_) throw ScriptDone{};
}

void FakeWindowSystem::WaitUntil(Clock::time_point deadline) {
  now_ = std::max(now_, deadline);
}

void FakeWindowSystem::End() {
  ended_at_pump = pumps;
  throw ProgramEnded{};
}

std::array<FrameHolder, kFrameCount> NumberedHolders() {
  static constexpr auto kNumbers = [] {
    std::array<std::uint32_t, kFrameCount> numbers{};
    for (std::uint32_t frame = 0; frame < numbers.size(); ++frame) numbers[frame] = frame;
    return numbers;
  }();
  std::array<FrameHolder, kFrameCount> holders;
  for (std::size_t frame = 0; frame < holders.size(); ++frame) {
    holders[frame].picture = Picture{nullptr, Box{0, 0, 1, 1}, {&kNumbers[frame], 1}};
    holders[frame].decoded = true;
  }
  return holders;
}

void Viewer::Run(int ticks) {
  system.StopAfterPump(TickPump(ticks));
  try {
    window.RunPlayback();
  } catch (const FakeWindowSystem::ScriptDone&) {
  } catch (const FakeWindowSystem::ProgramEnded&) {
  }
}

std::vector<int> Viewer::TickFrames() const {
  return {system.shown.begin() + 1, system.shown.end()};
}

FakeWindowSystem::Event Key(unsigned char code) {
  return [code](QOV& window) { window.OnKeyPress(code); };
}

FakeWindowSystem::Event MoveToPixel(int px, int py) {
  const PictureUnits units = ToPictureUnits(px, py);
  return MoveToUnits(units.X, units.Y);
}

FakeWindowSystem::Event MoveToUnits(float X, float Y) {
  return [X, Y](QOV& window) { window.OnPointerMove(0, 0, X, Y); };
}

FakeWindowSystem::Event Click() {
  return [](QOV& window) { window.OnClick(); };
}

FakeWindowSystem::Event DoubleClick() {
  return [](QOV& window) { window.OnDoubleClick(); };
}
