// The picture area's sunken edge.
#include "shell/sunken_edge.h"

#include <gtest/gtest.h>

namespace {

// Expected edge color for one pixel of the area; empty for a pixel inside both lines, which takes
// no edge color.
struct EdgeCase {
  int x, y;
  std::optional<std::uint32_t> color;
};

// Names a case by its pixel alone, so a failing case reads as the coordinates it checked.
void PrintTo(const EdgeCase& c, std::ostream* out) {
  *out << "pixel " << c.x << "," << c.y;
}

class SunkenEdgeTest : public testing::TestWithParam<EdgeCase> {};

TEST_P(SunkenEdgeTest, DrawsTheClassicTwoLineEdge) {
  // The area is 516 wide and 768 high: by the cases, column and row 0 take the shadow, column and
  // row 1 the dark shadow, the last column and row the highlight, the ones before them the light,
  // and the bottom row's highlight reaches column 0.
  EXPECT_EQ(SunkenEdgeColor(GetParam().x, GetParam().y, 516, 768), GetParam().color);
}

INSTANTIATE_TEST_SUITE_P(
    Pixels, SunkenEdgeTest,
    testing::Values(EdgeCase{0, 0, kEdgeShadow}, EdgeCase{514, 0, kEdgeShadow},
                    EdgeCase{515, 0, kEdgeHighlight}, EdgeCase{0, 385, kEdgeShadow},
                    EdgeCase{1, 1, kEdgeDarkShadow}, EdgeCase{513, 1, kEdgeDarkShadow},
                    EdgeCase{514, 1, kEdgeLight}, EdgeCase{515, 200, kEdgeHighlight},
                    EdgeCase{1, 385, kEdgeDarkShadow}, EdgeCase{514, 385, kEdgeLight},
                    EdgeCase{0, 767, kEdgeHighlight}, EdgeCase{1, 766, kEdgeLight},
                    EdgeCase{2, 2, std::nullopt}, EdgeCase{513, 385, std::nullopt}));

}  // namespace
