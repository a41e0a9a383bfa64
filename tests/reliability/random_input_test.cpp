// Long seeded runs of random input through the real playback loop, checked tick by tick and
// action by action against the model of the viewer's rules.
#include "tests/reliability/random_input.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/reliability/playback_model.h"
#include "tests/support/fake_window_system.h"

namespace {

enum class Ending { None, Escape, DoubleClick };

struct RunCase {
  const char* name;
  std::uint32_t seed;
  int ticks;
  Ending ending;  // the action at the last pump, after the random ones
};

void PrintTo(const RunCase& run, std::ostream* out) {
  *out << "seed " << run.seed << ", " << run.ticks << " ticks";
}

// Runs at every pump, after the scripted events before it: checks what the tick before the pump
// did, then delivers the pump's random actions one by one, checking each.
class ModelChecker {
 public:
  ModelChecker(FakeWindowSystem& system, const RunCase& run)
      : system_(system), run_(run), input_(run.seed) {}

  void OnPump(QOV& window) {
    const int pump = system_.pumps;
    const int ticks = pump > kLoadingPumps ? pump - kLoadingPumps : 0;
    const ViewerState found = Observe(window);
    CheckTick(found, ticks);

    for (const InputEvent& event : input_.NextPump()) {
      const ViewerState before = Observe(window);
      Deliver(event, window);
      const ViewerState expected = ModelEvent(before, event);
      const ViewerState after = Observe(window);
      if (after != expected) {
        Fail(ticks, (std::ostringstream() << event << " in " << before << " gave " << after
                                          << ", the rules say " << expected)
                        .str());
      }
    }
    if (pump == TickPump(run_.ticks)) End(window);

    if (pump < kLoadingPumps) {  // more loading follows, with no tick in between
      expected_ = Observe(window);
      return;
    }
    start_ = Observe(window);
    if (pump == kLoadingPumps) start_ = ModelPlaybackStart(start_);
    const std::optional<ViewerState> next = ModelTick(start_);
    if (!next) Fail(ticks, (std::ostringstream() << "no tick starts in " << start_).str());
    expected_ = *next;
  }

 private:
  // The state between pumps: unchanged while loading, one tick further on once playing.
  void CheckTick(const ViewerState& found, int ticks) {
    const auto failure = [&](const std::string& what) {
      Fail(ticks, (std::ostringstream() << "tick starting in " << start_ << ": " << what).str());
    };
    if (found.l < 0 || found.l >= kFrameCount) failure("frame out of range");
    if (found.m == 1 && found.mm == 1) failure("both direction flags set");
    if (ticks > 0 && found.n != Running && found.n != Stopped) failure("run command left over");
    if (found != expected_) {
      failure(
          (std::ostringstream() << "ended in " << found << ", the rules say " << expected_).str());
    }
    const std::size_t shows = system_.shown.size();
    const std::size_t lengths = system_.ticks.size();
    if (shows != static_cast<std::size_t>(ticks) + 1 ||
        lengths != static_cast<std::size_t>(ticks)) {
      failure("a tick must show exactly one frame and last once");
    }
    if (ticks == 0) return;
    if (system_.shown.back() != expected_.l) {
      failure("showed frame " + std::to_string(system_.shown.back()));
    }
    if (system_.ticks.back() != ModelTickLength(start_.k)) {
      failure("lasted " + std::to_string(system_.ticks.back().count()) + " us, the rules say " +
              std::to_string(ModelTickLength(start_.k).count()));
    }
  }

  void End(QOV& window) {
    if (run_.ending == Ending::Escape) window.OnKeyPress(27);
    if (run_.ending == Ending::DoubleClick) window.OnDoubleClick();
  }

  // Reports the first disagreement of a run and stops it there.
  [[noreturn]] void Fail(int ticks, const std::string& what) {
    ADD_FAILURE() << "seed " << run_.seed << ", after tick " << ticks << ": " << what;
    throw FakeWindowSystem::ScriptDone{};
  }

  FakeWindowSystem& system_;
  const RunCase& run_;
  RandomInput input_;
  ViewerState start_;     // the state the latest tick began in
  ViewerState expected_;  // the state the next pump should find: before loading, all zero
};

class RandomInputTest : public testing::TestWithParam<RunCase> {};

TEST_P(RandomInputTest, EveryTickAndActionFollowsTheRules) {
  const RunCase& run = GetParam();
  Viewer viewer;
  ModelChecker checker(viewer.system, run);
  for (int pump = 1; pump <= TickPump(run.ticks); ++pump) {
    viewer.system.At(pump, [&checker](QOV& window) { checker.OnPump(window); });
  }
  viewer.Run(run.ticks);
  EXPECT_EQ(viewer.system.pumps, TickPump(run.ticks)) << "the run stopped early";
  EXPECT_EQ(viewer.system.ended_at_pump, run.ending == Ending::None ? 0 : TickPump(run.ticks));
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomInputTest,
                         testing::Values(RunCase{"Seed1", 1, 20'000, Ending::None},
                                         RunCase{"Seed2", 2, 20'000, Ending::Escape},
                                         RunCase{"Seed3", 3, 20'000, Ending::DoubleClick},
                                         RunCase{"Seed20240501", 20240501, 20'000, Ending::None},
                                         RunCase{"Seed77", 77, 15'000, Ending::Escape},
                                         RunCase{"Seed4242", 4242, 15'000, Ending::None}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
