// The picture each drawing shows: an exact frame after a still moment, a mix at speed, and a mix
// on screen left standing while the next would look the same.
#include "shell/refresh_pictures.h"

#include <gtest/gtest.h>

#include "frames/frame_set.h"

namespace {

using Clock = RefreshPictures::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

Clock::time_point At(microseconds t) {
  return Clock::time_point(t);
}

constexpr microseconds kRefresh{16'667};

class RefreshPicturesTest : public testing::Test {
 protected:
  RefreshPicturesTest() {
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) table[frame] = &frames[frame];
  }

  // From `start`, a run of ticks of `tick` from `first`, stepping by `step`.
  void Run(microseconds start, microseconds tick, int first, int step = 1) {
    pictures.runs().Show({At(start), tick, first, step}, table);
  }

  // Chooses at `t` over the picture on screen, and draws it.
  const Picture* Draw(microseconds t) {
    on_screen = pictures.Choose(At(t), on_screen);
    pictures.Drawn(At(t));
    return on_screen;
  }

  // Whether the picture shows the frame exactly: the frame itself, or a mix of it alone.
  bool ShowsExactly(const Picture* picture, std::size_t frame) const {
    if (picture == table[frame]) return true;
    if (!picture || !pictures.IsMix(*picture)) return false;
    for (int y = picture->box.top; y < picture->box.top + picture->box.height; ++y) {
      for (int x = picture->box.left; x < picture->box.left + picture->box.width; ++x) {
        if (picture->Rgb(x, y) != frames[frame].Rgb(x, y)) return false;
      }
    }
    return true;
  }

  static inline const DecodedFrameSet frames{BuiltInFrameRecords(1), 1};
  ShownRuns::FrameTable table{};
  HeapPixelStore store;
  RefreshPictures pictures{store};
  const Picture* on_screen = nullptr;
};

TEST_F(RefreshPicturesTest, AStepAfterAStillMomentShowsTheNewFrameAtOnce) {
  Run(microseconds(0), milliseconds(1000), 3, 0);
  EXPECT_EQ(Draw(microseconds(0)), table[3]);
  Run(milliseconds(500), milliseconds(1000), 4, 0);
  EXPECT_EQ(Draw(milliseconds(500) + microseconds(1)), table[4]);
}

TEST_F(RefreshPicturesTest, TicksLongerThanARefreshShowEachFrameWhole) {
  Run(microseconds(0), milliseconds(20), 0);
  EXPECT_EQ(Draw(microseconds(0)), table[0]);
  EXPECT_EQ(Draw(kRefresh), table[0]);
  EXPECT_EQ(Draw(milliseconds(20) + microseconds(50)), table[1]) << "the new frame at once";
  EXPECT_EQ(Draw(milliseconds(41)), table[2]);
}

TEST_F(RefreshPicturesTest, TicksShorterThanARefreshShowTheMixOfTheFramesSinceTheLastDrawing) {
  Run(microseconds(0), microseconds(1'700), 0);
  EXPECT_EQ(Draw(microseconds(0)), table[0]);
  const Picture* first = Draw(kRefresh);
  ASSERT_TRUE(pictures.IsMix(*first));
  EXPECT_EQ(first->base, table[0]);
  const Picture* second = Draw(2 * kRefresh);
  ASSERT_TRUE(pictures.IsMix(*second));
  EXPECT_NE(second, first) << "a new mix goes where the one on screen is not";
  // Ten frames a refresh: the two mixes hold other frames, so their pixels differ.
  EXPECT_FALSE(std::equal(first->pixels.begin(), first->pixels.end(), second->pixels.begin()));
  // Mixes chosen and not drawn (the refresh they waited for did not come) never take the place
  // of the one on screen.
  for (const int ms : {38, 40}) {
    EXPECT_NE(pictures.Choose(At(milliseconds(ms)), on_screen), on_screen) << ms << " ms";
  }
}

TEST_F(RefreshPicturesTest, NearTheCornerTheMixOnScreenStandsFromRefreshToRefresh) {
  Run(microseconds(0), microseconds(2), 0);
  EXPECT_EQ(Draw(microseconds(0)), table[0]);
  const Picture* blur = Draw(kRefresh);
  ASSERT_TRUE(pictures.IsMix(*blur));
  for (int refresh = 2; refresh < 10; ++refresh) {
    EXPECT_EQ(Draw(refresh * kRefresh), blur) << "refresh " << refresh;
  }
}

// A mix on screen of a run so fast that every refresh spans hundreds of turns of the cycle stands
// until input: no look at the next refresh. Slower, or drawn partly from the run before, it is
// looked at again a refresh on.
struct StandingCase {
  const char* name;
  microseconds tick;
  bool stands;
};

class StandingMixTest : public RefreshPicturesTest,
                        public testing::WithParamInterface<StandingCase> {};

TEST_P(StandingMixTest, AMixThatEveryRefreshToComeWouldRepeatStandsUntilInput) {
  const StandingCase& c = GetParam();
  // From the middle of the picture to the case's position half-way through the second refresh.
  Run(microseconds(0), microseconds(1'700), 0);
  Draw(microseconds(0));
  Draw(kRefresh);
  Run(kRefresh + kRefresh / 2, c.tick, 5);
  const Picture* straddling = Draw(2 * kRefresh);
  ASSERT_TRUE(pictures.IsMix(*straddling));
  EXPECT_EQ(pictures.NextLook(At(2 * kRefresh), straddling, kRefresh), At(3 * kRefresh))
      << "a mix with the run before in it";
  const Picture* mix = Draw(3 * kRefresh);
  ASSERT_TRUE(pictures.IsMix(*mix));
  const Clock::time_point next = pictures.NextLook(At(3 * kRefresh), mix, kRefresh);
  EXPECT_EQ(next, c.stands ? Clock::time_point::max() : At(4 * kRefresh));
  if (!c.stands) return;
  // Asleep until input: the refreshes meanwhile, had they been looked at, would have shown the
  // same. An input that keeps the speed starts a new run; the mix still stands.
  for (int refresh = 4; refresh < 40; refresh += 7) {
    EXPECT_EQ(pictures.Choose(At(refresh * kRefresh + microseconds(refresh * 300)), mix), mix)
        << "refresh " << refresh;
  }
  Run(milliseconds(700), c.tick, 11);
  EXPECT_EQ(pictures.NextLook(At(milliseconds(700)), mix, kRefresh), Clock::time_point::max());
  EXPECT_EQ(pictures.Choose(At(milliseconds(717)), mix), mix);
  // Moves along the edge just after a drawing: the runs between them may leave the next look
  // in doubt, but once the pointer rests the mix stands again.
  const Picture* again = Draw(milliseconds(750));
  for (const int ms : {751, 753, 756, 758}) Run(milliseconds(ms), c.tick, ms % kFrameCount);
  EXPECT_EQ(pictures.Choose(At(milliseconds(767)), again), again);
  EXPECT_EQ(pictures.NextLook(At(milliseconds(800)), again, kRefresh), Clock::time_point::max());
}

INSTANTIATE_TEST_SUITE_P(Ticks, StandingMixTest,
                         testing::Values(StandingCase{"TopEdge", microseconds(2), true},
                                         StandingCase{"OneCountFromIt", microseconds(3), true},
                                         StandingCase{"NearTheCorner", microseconds(32), false},
                                         StandingCase{"Middle", microseconds(1'700), false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(RefreshPicturesTest, AStopAtSpeedEndsInTheExactFrame) {
  Run(microseconds(0), microseconds(2), 0);
  Draw(microseconds(0));
  ASSERT_TRUE(pictures.IsMix(*Draw(kRefresh)));
  Run(microseconds(20'000), milliseconds(1000), 7, 0);
  EXPECT_TRUE(pictures.IsMix(*Draw(2 * kRefresh))) << "the refresh the stop came in spans both";
  // Drawn in one piece after a mix, as a mix of the frame alone.
  const Picture* stopped = Draw(3 * kRefresh);
  EXPECT_TRUE(ShowsExactly(stopped, 7));
  EXPECT_EQ(Draw(4 * kRefresh), stopped) << "nothing new to draw";
  EXPECT_EQ(pictures.NextLook(At(4 * kRefresh), stopped, kRefresh), Clock::time_point::max())
      << "stopped, nothing to look at again until input";
  // A step after that is a still moment ending: the next frame, exactly and at once. The loop
  // shows the stepped frame alone, then the stopped run of it that its pause starts.
  pictures.runs().ShowStill(*table[8], At(milliseconds(100)));
  Run(milliseconds(100) + microseconds(30), milliseconds(1000), 8, 0);
  const Picture* stepped = Draw(milliseconds(100) + microseconds(40));
  EXPECT_TRUE(ShowsExactly(stepped, 8));
  EXPECT_EQ(pictures.NextLook(At(milliseconds(101)), stepped, kRefresh), Clock::time_point::max());
}

TEST_F(RefreshPicturesTest, AMixOfSeveralFramesIsFollowedByTheStoppedFrameAtTheNextRefresh) {
  Run(microseconds(0), microseconds(1'700), 0);
  Draw(microseconds(0));
  ASSERT_TRUE(pictures.IsMix(*Draw(kRefresh)));
  Run(kRefresh + milliseconds(5), milliseconds(1000), 4, 0);
  const Picture* both = Draw(2 * kRefresh);
  ASSERT_TRUE(pictures.IsMix(*both) && !ShowsExactly(both, 4));
  EXPECT_EQ(pictures.NextLook(At(2 * kRefresh), both, kRefresh), At(3 * kRefresh));
  EXPECT_TRUE(ShowsExactly(Draw(3 * kRefresh), 4));
}

}  // namespace
