// The loop that accounts for the ticks during which nothing arrives, against the same loop made to
// run every tick one by one: for the same input at the same moments, the state after every input
// and the time every frame was current in every refresh interval must agree.
#include <gtest/gtest.h>

#include <vector>

#include "shell/picture_area.h"
#include "tests/reliability/viewer_state.h"
#include "tests/support/fake_window_system.h"

namespace {

using std::chrono::microseconds;
using std::chrono::nanoseconds;
using Clock = WindowSystem::Clock;

constexpr nanoseconds kRefresh{16'666'667};

struct Input {
  long long at_us;
  FakeWindowSystem::Event event;
};

struct Timeline {
  const char* name;
  std::vector<Input> inputs;
  long long end_us;
};

void PrintTo(const Timeline& timeline, std::ostream* out) {
  *out << timeline.name;
}

struct Outcome {
  std::vector<ViewerState> after_inputs;
  std::vector<FrameWeights> refreshes;  // each frame's time in each refresh interval
};

// The refresh intervals each frame's time falls into, from the runs the window was given; each
// run lasts until the next begins, the last until `end`.
std::vector<FrameWeights> Exposures(const std::vector<TickRun>& runs, Clock::time_point end,
                                    bool one_tick_each) {
  std::vector<FrameWeights> refreshes(std::size_t((end - Clock::time_point{}) / kRefresh));
  for (std::size_t at = 0; at < runs.size(); ++at) {
    const TickRun& run = runs[at];
    const Clock::time_point until = at + 1 < runs.size() ? runs[at + 1].start : end;
    for (std::size_t refresh = 0; refresh < refreshes.size(); ++refresh) {
      const Clock::time_point from = Clock::time_point{} + kRefresh * refresh;
      const Clock::time_point to = std::min(from + kRefresh, until);
      if (!one_tick_each) {
        AddExposure(run, from, to, refreshes[refresh]);
        continue;
      }
      // Run one by one, each run is the single tick it began; its time is plain overlap.
      EXPECT_LE(until, run.start + run.tick) << "a tick ran past its pump";
      const auto overlap = std::min(to, until) - std::max(from, run.start);
      if (overlap > nanoseconds(0)) {
        refreshes[refresh][std::size_t(run.first_frame)] += overlap.count();
      }
    }
  }
  return refreshes;
}

Outcome Play(const Timeline& timeline, bool every_tick) {
  Viewer viewer;
  if (every_tick) viewer.system.WakeEveryTick();
  Outcome outcome;
  for (const Input& input : timeline.inputs) {
    viewer.system.AtMoment(microseconds(input.at_us), [&, event = input.event](QOV& window) {
      event(window);
      outcome.after_inputs.push_back(Observe(window));
    });
  }
  viewer.system.AtMoment(microseconds(timeline.end_us),
                         [](QOV&) { throw FakeWindowSystem::ScriptDone{}; });
  try {
    viewer.window.RunPlayback();
  } catch (const FakeWindowSystem::ScriptDone&) {
  }
  outcome.refreshes = Exposures(viewer.system.runs,
                                Clock::time_point{} + microseconds(timeline.end_us), every_tick);
  return outcome;
}

class AccountedTicksTest : public testing::TestWithParam<Timeline> {};

TEST_P(AccountedTicksTest, AgreeWithTicksRunOneByOne) {
  const Outcome reference = Play(GetParam(), /*every_tick=*/true);
  const Outcome accounted = Play(GetParam(), /*every_tick=*/false);
  ASSERT_EQ(reference.after_inputs.size(), GetParam().inputs.size()) << "an input went missing";
  EXPECT_EQ(accounted.after_inputs, reference.after_inputs);

  ASSERT_EQ(accounted.refreshes.size(), reference.refreshes.size());
  for (std::size_t refresh = 0; refresh < reference.refreshes.size(); ++refresh) {
    ASSERT_EQ(accounted.refreshes[refresh], reference.refreshes[refresh]) << "refresh " << refresh;
  }
}

// The first two ticks last the starting pause, 1 000 001 µs, and 1 µs of their own each: a move
// during them acts at the second tick's pump, at 2 000 004 µs.
constexpr long long kSecondPump = 2'000'004;

INSTANTIATE_TEST_SUITE_P(
    Timelines, AccountedTicksTest,
    testing::Values(Timeline{"KeysDuringAFastRun",
                             {{1'100'000, MoveToPixel(1, 1)},
                              {kSecondPump + 30'000, Key('-')},
                              {kSecondPump + 60'001, Key('+')},
                              {kSecondPump + 90'003, Key('/')},
                              {kSecondPump + 120'000, Key('*')},
                              {kSecondPump + 120'001, Key(' ')},
                              {kSecondPump + 140'000, Key(',')}},
                             kSecondPump + 200'000},
                    Timeline{"PointerFromTheCornerToTheMiddle",
                             {{1'050'000, MoveToPixel(0, 0)},
                              {kSecondPump + 20'000, MoveToPixel(20, 15)},
                              {kSecondPump + 40'000, MoveToPixel(60, 45)},
                              {kSecondPump + 60'000, MoveToPixel(180, 135)},
                              {kSecondPump + 80'000, MoveToPixel(256, 192)},
                              // A negative count: no pause at all.
                              {kSecondPump + 100'000, MoveToPixel(-40, 30)},
                              {kSecondPump + 140'000, Key('-')}},
                             kSecondPump + 300'000},
                    Timeline{
                        "StepKeysWhileStopped",
                        {{500'000, Key('/')},
                         {1'000'002, Key('*')},  // at the very end of the first tick: its own pump
                         {1'000'003, Key('.')},
                         {2'600'000, Key('/')},
                         {4'000'000, Key('-')}},
                        6'500'000},
                    Timeline{"ClickIntoScrubModeAndBack",
                             {{1'010'000, MoveToPixel(400, 300)},
                              {kSecondPump + 20'000, Key('-')},
                              {kSecondPump + 40'000, Click()},
                              {kSecondPump + 60'000, MoveToUnits(3, 5)},
                              {kSecondPump + 60'500, MoveToUnits(3, 4)},
                              {kSecondPump + 100'000, MoveToUnits(3, 9)},
                              {kSecondPump + 150'000, Click()}},
                             kSecondPump + 300'000},
                    Timeline{"PauseChangesWithinARefresh",
                             {{1'010'100, MoveToPixel(511, 383)},
                              {kSecondPump + 10'100, MoveToPixel(300, 225)},
                              {kSecondPump + 12'300, MoveToPixel(100, 100)},
                              {kSecondPump + 13'100, Key('-')},
                              {kSecondPump + 13'150, MoveToPixel(511, 383)}},
                             kSecondPump + 100'000}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
