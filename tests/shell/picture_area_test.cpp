// Pointer pixels to picture-area units, and which pixels lie over the picture.
#include "shell/picture_area.h"

#include <gtest/gtest.h>

namespace {

// EXPECT_FLOAT_EQ allows only a few units in the last place, so the constant must equal this float
// literal, not merely be close to it.
TEST(PictureAreaTest, InnerWidthIsTheExactSinglePrecisionValue) {
  EXPECT_FLOAT_EQ(kInnerWidthUnits, 14.882798f);
}

// A pixel position and the picture units expected for it.
struct UnitsCase {
  int px, py;
  float X, Y;
};

void PrintTo(const UnitsCase& c, std::ostream* out) {
  *out << "pixel " << c.px << "," << c.py;
}

class PictureUnitsTest : public testing::TestWithParam<UnitsCase> {};

TEST_P(PictureUnitsTest, ConvertsInSinglePrecision) {
  const UnitsCase& c = GetParam();
  const PictureUnits units = ToPictureUnits(c.px, c.py);
  EXPECT_FLOAT_EQ(units.X, c.X);
  EXPECT_FLOAT_EQ(units.Y, c.Y);
}

// X scales by 14.882798/512 and Y by 29.84375/764, so pixel 512,764 maps to the full extent;
// negative and distant pixels scale the same way with no clamping.
INSTANTIATE_TEST_SUITE_P(
    EdgeValues, PictureUnitsTest,
    testing::Values(UnitsCase{0, 0, 0.0f, 0.0f},
                    // The bottom-right visible pixel.
                    UnitsCase{511, 383, 14.882798f * 511 / 512, 29.84375f * 383 / 764},
                    UnitsCase{512, 764, 14.882798f, 29.84375f},
                    // The border and beyond, as reported while a button is held.
                    UnitsCase{-2, -2, -14.882798f * 2 / 512, -29.84375f * 2 / 764},
                    UnitsCase{-600, 2000, -14.882798f * 600 / 512, 29.84375f * 2000 / 764}));

// 511 × 14.882798 / 512 ≈ 14.854 and 383 × 29.84375 / 764 ≈ 14.961.
TEST(PictureUnitsTest, BottomRightVisiblePixelIsNearTheQuotedValues) {
  const PictureUnits units = ToPictureUnits(511, 383);
  EXPECT_NEAR(units.X, 14.854, 0.001);
  EXPECT_NEAR(units.Y, 14.961, 0.001);
}

// Only pixels 0–511 across and 0–383 down count as over the picture.
TEST(PictureAreaTest, OnlyTheVisibleFrameIsOverThePicture) {
  EXPECT_TRUE(IsOverPicture(0, 0));
  EXPECT_TRUE(IsOverPicture(511, 383));
  EXPECT_FALSE(IsOverPicture(-1, 10));
  EXPECT_FALSE(IsOverPicture(10, -1));
  EXPECT_FALSE(IsOverPicture(512, 10));
  EXPECT_FALSE(IsOverPicture(10, 384));
}

TEST(PictureAreaTest, MovesOverTheEdgeCountOnlyWhileAButtonIsHeld) {
  // PointerMoveUnits takes window pixels, so the border offset lands on units 0,0.
  const auto at_corner = PointerMoveUnits(kBorderWidth, kBorderWidth, false);
  ASSERT_TRUE(at_corner);
  EXPECT_EQ(at_corner->X, 0.0f);
  EXPECT_EQ(at_corner->Y, 0.0f);
  // With no button held, moves over the border or in the last window column give nothing.
  EXPECT_FALSE(PointerMoveUnits(0, 100, false));
  EXPECT_FALSE(PointerMoveUnits(kClientWidth - 1, 100, false));
  // With a button held, a move left of the window still gives units, with a negative X.
  const auto held_outside = PointerMoveUnits(-10, 100, true);
  ASSERT_TRUE(held_outside);
  EXPECT_LT(held_outside->X, 0.0f);
}

}  // namespace
