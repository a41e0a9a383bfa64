// The scripted window system.
#include "tests/support/fake_window_system.h"

#include "shell/picture_area.h"

void FakeWindowSystem::DispatchPending(QOV& window) {
  ++pumps;
  auto [first, last] = script_.equal_range(pumps);
  for (auto it = first; it != last; ++it) it->second(window);
  if (pumps >= last_pump_) throw ScriptDone{};
}

void FakeWindowSystem::WaitUntil(Clock::time_point deadline) {
  waits.push_back(std::chrono::duration_cast<std::chrono::microseconds>(deadline - now_));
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
