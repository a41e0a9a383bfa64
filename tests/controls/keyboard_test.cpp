// Typed characters through the real playback loop: what the following ticks show.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/fake_window_system.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// One parameterised case: the keys typed together in a single pause, and the frames expected on
// the three ticks that follow it.
struct KeyCase {
  const char* name;
  std::vector<unsigned char> typed;  // typed during the pause after tick 4, which showed frame 4
  std::vector<int> next_frames;      // ticks 5, 6, 7
};

void PrintTo(const KeyCase& c, std::ostream* out) {
  *out << c.name;
}

class KeyboardTest : public testing::TestWithParam<KeyCase> {};

// The first four ticks must show frames 1 to 4 whatever the case, so a case's keys can only change
// ticks 5 to 7.
TEST_P(KeyboardTest, SetsTheCommandThatTheNextTicksCarryOut) {
  Viewer viewer;
  for (unsigned char code : GetParam().typed) viewer.system.At(TickPump(4), Key(code));
  viewer.Run(7);
  const std::vector<int> frames = viewer.TickFrames();
  // ASSERT rather than EXPECT, because the slices below take begin() + 4 and end() and assume
  // exactly seven frames.
  ASSERT_EQ(frames.size(), 7u);
  EXPECT_THAT(std::vector<int>(frames.begin(), frames.begin() + 4), ElementsAre(1, 2, 3, 4));
  EXPECT_THAT(std::vector<int>(frames.begin() + 4, frames.end()),
              ElementsAreArray(GetParam().next_frames));
}

// Traced from frame 4: Minus gives 2, 1, 0, and Slash gives 3 and then repeats it. When two keys
// share one pause, the later one decides: '-' then '/' stops on 3, and '/' then '-' plays
// backward. Keys with no command (letters, digits, '=', control codes other than 27, Latin-1
// bytes) leave forward play at 5, 6, 7. Comma acts like Plus.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyboardTest,
    testing::Values(KeyCase{"Minus", {'-'}, {2, 1, 0}},  // two back, then one back per tick
                    KeyCase{"Plus", {'+'}, {6, 7, 8}},   // two forward, then one forward per tick
                    KeyCase{"Comma", {','}, {6, 7, 8}},
                    KeyCase{"Slash", {'/'}, {3, 3, 3}},  // one back, then stopped
                    KeyCase{"Star", {'*'}, {5, 5, 5}},   // one forward, then stopped
                    KeyCase{"Space", {' '}, {5, 5, 5}}, KeyCase{"Period", {'.'}, {5, 5, 5}},
                    KeyCase{"MinusThenSlashInOnePause", {'-', '/'}, {3, 3, 3}},
                    KeyCase{"SlashThenMinusInOnePause", {'/', '-'}, {2, 1, 0}},
                    KeyCase{"Letters", {'a', 'Q'}, {5, 6, 7}},
                    KeyCase{"Digits", {'0', '9'}, {5, 6, 7}}, KeyCase{"Equals", {'='}, {5, 6, 7}},
                    KeyCase{"ControlCodes", {0, 8, 9, 13, 26, 28, 127}, {5, 6, 7}},
                    KeyCase{"Latin1", {0xAD, 0xE9, 0xFF}, {5, 6, 7}}),
    [](const auto& test) { return std::string(test.param.name); });

// While playing backward, the first '/' only stops, and tick 7 repeats 1. After that, '/' steps
// back one, wrapping from 0 to 17, and '*' steps forward from 17 round to 0. Tick 11 repeats 0
// because playback stays stopped.
TEST(KeyboardTest, StepKeysAfterADirectionKeyFirstStopThenStep) {
  Viewer viewer;
  viewer.system.At(TickPump(4), Key('-'));  // ticks 5, 6: 2, 1
  viewer.system.At(TickPump(6), Key('/'));  // tick 7 stops on 1, flag cleared
  viewer.system.At(TickPump(7), Key('/'));  // tick 8: 0
  viewer.system.At(TickPump(8), Key('/'));  // tick 9: 17
  viewer.system.At(TickPump(9), Key('*'));  // tick 10: 0
  viewer.Run(11);
  EXPECT_THAT(viewer.TickFrames(), ElementsAre(1, 2, 3, 4, 2, 1, 1, 0, 17, 0, 0));
}

// '*' is typed in each pause after ticks 2 to 5. Each press steps one frame forward from the frame
// just shown, so ticks 3 to 6 show 3 to 6. Tick 7 repeats 6 because nothing is typed after tick 6.
TEST(KeyboardTest, AHeldStepKeyStepsOneFramePerTick) {
  Viewer viewer;
  for (int tick = 2; tick <= 5; ++tick) viewer.system.At(TickPump(tick), Key('*'));
  viewer.Run(7);
  EXPECT_THAT(viewer.TickFrames(), ElementsAre(1, 2, 3, 4, 5, 6, 6));
}

TEST(KeyboardTest, EscapeEndsTheProgramAtOnce) {
  Viewer viewer;
  viewer.system.At(TickPump(3), Key(27));
  // Queued in the same pause after Escape, so it shows whether anything after Escape still runs.
  viewer.system.At(TickPump(3), Key('-'));
  viewer.Run(10);
  EXPECT_EQ(viewer.system.ended_at_pump, TickPump(3));
  EXPECT_THAT(viewer.TickFrames(), ElementsAre(1, 2, 3));
  EXPECT_EQ(viewer.window.n, Running) << "nothing after Escape runs";
}

TEST(KeyboardTest, EscapeDuringLoadingEndsTheProgramAtOnce) {
  Viewer viewer;
  // A plain pump number rather than TickPump, so the key arrives before playback starts, and only
  // frame 0 was shown.
  viewer.system.At(5, Key(27));
  viewer.Run(10);
  EXPECT_EQ(viewer.system.ended_at_pump, 5);
  EXPECT_THAT(viewer.system.shown, ElementsAre(0));
}

TEST(KeyboardTest, ACommandTypedDuringLoadingIsOverwrittenByPlaybackStart) {
  Viewer viewer;
  // Pump 9 falls before playback, and the three ticks still show 1, 2, 3: the '/' left no stop
  // behind.
  viewer.system.At(9, Key('/'));
  viewer.Run(3);
  EXPECT_THAT(viewer.TickFrames(), ElementsAre(1, 2, 3));
}

}  // namespace
