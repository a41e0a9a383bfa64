// One tick's step rules, for every state a tick can start in.
#include <gtest/gtest.h>

#include "tests/support/fake_window_system.h"

namespace {

struct TickCase {
  int n, m, mm;  // at the start of the tick
  int from;      // l at the start
  int to;        // l after the tick
  int n_after, m_after, mm_after;
};

std::ostream& operator<<(std::ostream& out, const TickCase& c) {
  return out << "n=" << c.n << " m=" << c.m << " mm=" << c.mm << " from frame " << c.from;
}

class StepFrameTest : public testing::TestWithParam<TickCase> {};

TEST_P(StepFrameTest, MovesTheFrameAndLeavesTheRunState) {
  const TickCase& c = GetParam();
  Viewer viewer;
  QOV& w = viewer.window;
  w.n = c.n;
  w.m = c.m;
  w.mm = c.mm;
  w.l = c.from;
  w.StepFrame();
  EXPECT_EQ(w.l, c.to);
  EXPECT_EQ(w.n, c.n_after);
  EXPECT_EQ(w.m, c.m_after);
  EXPECT_EQ(w.mm, c.mm_after);
}

INSTANTIATE_TEST_SUITE_P(
    EveryStartState, StepFrameTest,
    testing::Values(
        // Running: one frame per tick in the current direction.
        TickCase{1, 0, 0, 5, 6, 1, 0, 0}, TickCase{1, 0, 0, 17, 0, 1, 0, 0},
        TickCase{1, 0, 1, 5, 6, 1, 0, 1}, TickCase{1, 1, 0, 5, 4, 1, 1, 0},
        TickCase{1, 1, 0, 0, 17, 1, 1, 0},
        // Stopped.
        TickCase{0, 0, 0, 5, 5, 0, 0, 0},
        // Reverse request: two back, then running backward.
        TickCase{-1, 0, 0, 5, 3, 1, 1, 0}, TickCase{-1, 1, 0, 5, 3, 1, 1, 0},
        TickCase{-1, 0, 1, 1, 17, 1, 1, 0},
        // Forward request: two forward, then running forward.
        TickCase{3, 0, 0, 5, 7, 1, 0, 1}, TickCase{3, 1, 0, 5, 7, 1, 0, 1},
        TickCase{3, 0, 1, 17, 1, 1, 0, 1},
        // Step back: one back when no direction is set, otherwise just stop.
        TickCase{-2, 0, 0, 5, 4, 0, 0, 0}, TickCase{-2, 0, 0, 0, 17, 0, 0, 0},
        TickCase{-2, 1, 0, 5, 5, 0, 0, 0}, TickCase{-2, 0, 1, 5, 5, 0, 0, 0},
        // Step forward: one forward when no direction is set, otherwise just stop.
        TickCase{2, 0, 0, 5, 6, 0, 0, 0}, TickCase{2, 0, 0, 17, 0, 0, 0, 0},
        TickCase{2, 1, 0, 5, 5, 0, 0, 0}, TickCase{2, 0, 1, 5, 5, 0, 0, 0}));

}  // namespace
