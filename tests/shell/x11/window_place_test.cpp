// Where the window goes without a window manager: centred on one monitor, never across two.
#include "shell/x11/window_place.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(WindowPlaceTest, CentresOnTheMonitorThatHoldsThePointer) {
  // With a 516 × 386 window, centring on a 1920 × 1080 monitor gives (1920 − 516) / 2 = 702 and
  // (1080 − 386) / 2 = 347, and on the right monitor 1920 + 702 = 2622.
  const Box wide{0, 0, 3840, 1080};
  const std::vector<Box> side_by_side{{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}};
  const std::vector<Box> right_first{{1920, 0, 1920, 1080}, {0, 0, 1920, 1080}};
  // The first monitor starts at y 312, so a pointer at (5, 5) lies on no monitor, and the expected
  // place is 254, 312 + (768 − 386) / 2 = 503.
  const std::vector<Box> uneven{{0, 312, 1024, 768}, {1024, 0, 1920, 1080}};  // a gap above
  // The first monitor is 400 × 300, too small for the window, and the expected place is its
  // top-left corner rather than a negative offset.
  const std::vector<Box> small{{0, 0, 400, 300}, {400, 0, 1920, 1080}};
  const struct {
    const char* name;
    std::vector<Box> monitors;
    Box screen;
    int pointer_x, pointer_y;
    Box place;
  } cases[] = {
      {"left", side_by_side, wide, 10, 10, {702, 347, 516, 386}},
      {"right", side_by_side, wide, 3000, 1000, {2622, 347, 516, 386}},
      {"right's last pixel", side_by_side, wide, 3839, 1079, {2622, 347, 516, 386}},
      {"on the seam's right", side_by_side, wide, 1920, 0, {2622, 347, 516, 386}},
      {"off every monitor: the first", uneven, {0, 0, 2944, 1080}, 5, 5, {254, 503, 516, 386}},
      {"first listed first", right_first, wide, -1, -1, {2622, 347, 516, 386}},
      {"no monitors: the screen", {}, {0, 0, 1024, 768}, 0, 0, {254, 191, 516, 386}},
      {"a monitor smaller than the window", small, {0, 0, 2320, 1080}, 1, 1, {0, 0, 516, 386}},
  };
  // Pixel 1920 counts as the right monitor's, so a monitor's right edge belongs to the next one;
  // with no monitors, the screen itself is centred on (254, 191).
  for (const auto& c : cases) {
    EXPECT_EQ(CentredPlace(c.monitors, c.screen, c.pointer_x, c.pointer_y, 516, 386), c.place)
        << c.name;
  }
}

}  // namespace
