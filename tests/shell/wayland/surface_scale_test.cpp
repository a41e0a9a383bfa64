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
