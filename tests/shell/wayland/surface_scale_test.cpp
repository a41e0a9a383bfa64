// Which frame set, buffer scale and cursor scale the Wayland window draws with, from what the
// compositor says.
#include "shell/wayland/surface_scale.h"

#include <gtest/gtest.h>

namespace {

struct ChoiceCase {
  const char* name;
  std::optional<int> preferred;  // in 120ths
  int output_scale;
  SurfaceScale chosen;
  int cursor_scale;
};

void PrintTo(const ChoiceCase& c, std::ostream* out) {
  *out << c.name;
}

class SurfaceScaleTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(SurfaceScaleTest, ChoosesTheSetBufferScaleAndViewport) {
  const ChoiceCase& c = GetParam();
  EXPECT_EQ(ChooseSurfaceScale(c.preferred, c.output_scale), c.chosen);
}

// The cursor is never enlarged by the compositor: a fractional scale is rounded up, an integer
// one followed beyond the two frame sets.
TEST_P(SurfaceScaleTest, DrawsTheCursorAtAScaleTheCompositorOnlyShrinks) {
  const ChoiceCase& c = GetParam();
  EXPECT_EQ(CursorScale(c.preferred, c.output_scale), c.cursor_scale);
}

constexpr SurfaceScale kOrdinary{1, 1, false};
constexpr SurfaceScale kDoubled{2, 2, false};
constexpr SurfaceScale kShrunk{2, 1, true};

INSTANTIATE_TEST_SUITE_P(Displays, SurfaceScaleTest,
                         testing::Values(ChoiceCase{"OutputsAtOne", std::nullopt, 1, kOrdinary, 1},
                                         ChoiceCase{"OutputsAtTwo", std::nullopt, 2, kDoubled, 2},
                                         ChoiceCase{"OutputsAtThree", std::nullopt, 3, kDoubled, 3},
                                         ChoiceCase{"FractionalOne", 120, 2, kOrdinary, 1},
                                         ChoiceCase{"FractionalBelowOne", 90, 1, kOrdinary, 1},
                                         ChoiceCase{"FractionalJustAboveOne", 121, 1, kShrunk, 2},
                                         ChoiceCase{"FractionalOneAndAHalf", 180, 2, kShrunk, 2},
                                         ChoiceCase{"FractionalTwo", 240, 2, kShrunk, 2},
                                         ChoiceCase{"FractionalTwoAndAQuarter", 270, 2, kShrunk, 3},
                                         ChoiceCase{"FractionalThree", 360, 3, kShrunk, 3}),
                         [](const auto& test) { return std::string(test.param.name); });

// A theme gives the image nearest the size asked for; the detailed one stands in for the ordinary
// one only where it keeps the cursor its size on the desktop.
TEST(DetailedCursorFitsTest, OnlyAnImageAtLeastTheOrdinaryTimesTheScale) {
  struct Case {
    const char* theme;
    std::uint32_t ordinary;  // the image for the theme's size
    int scale;
    std::uint32_t detailed;  // the nearest image for the size times the scale
    bool fits;
  };
  for (const Case c : {
           Case{"24, 48 at scale 2", 24, 2, 48, true},
           Case{"24, 48, 72 at scale 3", 24, 3, 72, true},
           Case{"24, 48, 96 at scale 3", 24, 3, 96, true},
           Case{"24 and 40 at scale 2", 24, 2, 40, false},
           Case{"24, 32 and 48 at scale 3", 24, 3, 48, false},
           Case{"64 from 24 … 96 at scale 2", 64, 2, 96, false},
           Case{"48 from 24 … 96 at scale 4", 48, 4, 96, false},
           Case{"only 24 at scale 2", 24, 2, 24, false},
           Case{"an odd 50 at scale 2", 24, 2, 50, true},
           Case{"an odd 51 at scale 2", 24, 2, 51, false},
       }) {
    EXPECT_EQ(DetailedCursorFits(CursorImageSize{c.detailed, c.detailed},
                                 CursorImageSize{c.ordinary, c.ordinary}, c.scale),
              c.fits)
        << c.theme;
  }
  EXPECT_FALSE(DetailedCursorFits(std::nullopt, CursorImageSize{24, 24}, 2)) << "no image";
  EXPECT_TRUE(DetailedCursorFits(CursorImageSize{48, 48}, std::nullopt, 2)) << "no ordinary one";
  EXPECT_FALSE(DetailedCursorFits(CursorImageSize{48, 24}, CursorImageSize{24, 24}, 2))
      << "too short";
}

// Outputs 1 at scale 1 and 2 at scale 2, as a laptop's dense panel beside an ordinary monitor.
class OutputScalesTest : public testing::Test {
 protected:
  void SetUp() override {
    outputs.Add(1);
    outputs.Add(2);
    outputs.SetScale(2, 2);
  }
  OutputScales outputs;
};

TEST_F(OutputScalesTest, BeforeTheWindowIsOnAnyOutputTheLargestOfAllCounts) {
  EXPECT_EQ(OutputScales().WindowScale(), 1);
  EXPECT_EQ(outputs.WindowScale(), 2);
  outputs.Remove(2);
  EXPECT_EQ(outputs.WindowScale(), 1);
}

TEST_F(OutputScalesTest, FollowsTheOutputsTheWindowEntersAndLeaves) {
  outputs.Enter(1);
  EXPECT_EQ(outputs.WindowScale(), 1);
  outputs.Enter(2);  // straddling both
  EXPECT_EQ(outputs.WindowScale(), 2);
  outputs.Leave(2);
  EXPECT_EQ(outputs.WindowScale(), 1);
  outputs.SetScale(1, 3);  // its output's scale changes under it
  EXPECT_EQ(outputs.WindowScale(), 3);
}

TEST_F(OutputScalesTest, AnOutputThatGoesAwayNoLongerCounts) {
  outputs.Enter(2);
  outputs.Enter(1);
  outputs.Remove(2);
  EXPECT_EQ(outputs.WindowScale(), 1);
  outputs.Add(2);  // the same name again, as a fresh output
  EXPECT_EQ(outputs.WindowScale(), 1) << "a new output is not entered until the compositor says";
}

TEST_F(OutputScalesTest, IgnoresUnknownOutputsAndNonsenseScales) {
  outputs.Enter(7);
  outputs.SetScale(7, 4);
  outputs.Enter(1);
  EXPECT_EQ(outputs.WindowScale(), 1);
  outputs.SetScale(1, 0);
  outputs.SetScale(1, -2);
  EXPECT_EQ(outputs.WindowScale(), 1);
}

}  // namespace
