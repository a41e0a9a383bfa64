/*
 * Checks KeyRepeat's schedule for a held key. SetTiming gives a rate per second and a delay in
 * milliseconds, and Press starts a repeat for a key at a given time. NextDue tells when the next
 * repeat falls, or nothing. TakeDue returns how many repeats are due by a time and moves the
 * schedule past them. A rate of zero, Stop, and the release of the held key end the repeat.
 */
#include "shell/key_repeat.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Clock = KeyRepeat::Clock;

// A zero time point, so every expected time reads as an offset from the first press.
const Clock::time_point kStart{};

KeyRepeat Repeating(std::int32_t rate, std::int32_t delay_ms) {
  KeyRepeat repeat;
  repeat.SetTiming(rate, delay_ms);
  return repeat;
}

TEST(KeyRepeatTest, FirstRepeatAfterTheDelayThenAtTheRate) {
  KeyRepeat repeat = Repeating(25, 600);
  repeat.Press(17, kStart);
  EXPECT_EQ(repeat.NextDue(), kStart + 600ms);
  EXPECT_EQ(repeat.TakeDue(kStart + 599ms), 0);
  EXPECT_EQ(repeat.TakeDue(kStart + 600ms), 1);
  EXPECT_EQ(repeat.NextDue(), kStart + 640ms);
  // A wake-up that came late takes every repeat it missed, and the schedule keeps its beat.
  EXPECT_EQ(repeat.TakeDue(kStart + 705ms), 2);
  // At 25 a second the beat is 40 ms; the repeats at 640 and 680 fell by 705, hence 2, and the
  // next stays on the beat at 720 rather than 745.
  EXPECT_EQ(repeat.NextDue(), kStart + 720ms);
}

TEST(KeyRepeatTest, OnlyTheHeldKeysReleaseEndsIt) {
  KeyRepeat repeat = Repeating(25, 600);
  repeat.Press(17, kStart);
  repeat.Press(18, kStart + 100ms);  // the newer key takes over
  repeat.Release(17);
  EXPECT_EQ(repeat.key(), 18u);
  // The delay counts from the newer press: 100 + 600 = 700 ms.
  EXPECT_EQ(repeat.NextDue(), kStart + 700ms);
  repeat.Release(18);
  EXPECT_FALSE(repeat.NextDue());
  EXPECT_EQ(repeat.TakeDue(kStart + 10s), 0);
}

TEST(KeyRepeatTest, ARateOfZeroOrLostFocusRepeatsNothing) {
  KeyRepeat off = Repeating(0, 600);
  off.Press(17, kStart);
  EXPECT_FALSE(off.NextDue());

  KeyRepeat focus_lost = Repeating(25, 600);
  focus_lost.Press(17, kStart);
  focus_lost.Stop();
  EXPECT_EQ(focus_lost.TakeDue(kStart + 10s), 0);
}

TEST(KeyRepeatTest, AnAbsurdRateRepeatsAThousandTimesASecondAtMost) {
  KeyRepeat repeat = Repeating(INT32_MAX, 0);
  repeat.Press(17, kStart);
  // The beat is held to at least 1 ms and the delay is zero, so repeats fall at 0, 1, …, 1000 ms:
  // 1001 in all.
  EXPECT_EQ(repeat.TakeDue(kStart + 1s), 1001);
}

TEST(KeyRepeatTest, TurningRepeatOffEndsARepeatUnderWay) {
  KeyRepeat repeat = Repeating(25, 600);
  repeat.Press(17, kStart);
  repeat.SetTiming(0, 600);
  EXPECT_FALSE(repeat.NextDue());
}

}  // namespace
