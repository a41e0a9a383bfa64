// Box arithmetic, and finding the box of the pixels that differ.
#include "shell/box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A box to cut from, the box cut out of it, and how many parts Subtract must return.
struct SubtractCase {
  const char* name;
  Box from, cut;
  std::size_t parts;
};

void PrintTo(const SubtractCase& c, std::ostream* out) {
  *out << c.name;
}

class SubtractTest : public testing::TestWithParam<SubtractCase> {};

// Every pixel of `from` outside `cut` lies in exactly one part, and no other pixel in any.
TEST_P(SubtractTest, CoversWhatIsLeftExactlyOnce) {
  const SubtractCase& c = GetParam();
  const std::vector<Box> parts = Subtract(c.from, c.cut);
  EXPECT_EQ(parts.size(), c.parts);
  // The grid from −1 to 11 holds every case's from box; a pixel must lie in exactly one part when
  // it is in from and not in cut and in none otherwise, so overlapping parts fail too.
  for (int y = -1; y < 12; ++y) {
    for (int x = -1; x < 12; ++x) {
      int covering = 0;
      for (const Box& part : parts) covering += part.Contains(x, y) ? 1 : 0;
      const bool left = c.from.Contains(x, y) && !c.cut.Contains(x, y);
      EXPECT_EQ(covering, left ? 1 : 0) << "pixel " << x << "," << y;
    }
  }
}

// A cut inside leaves 4 parts, one over a side 1 and one over a corner 2; a cut apart from from,
// or only touching it, leaves from whole as 1 part, and an empty from gives none.
INSTANTIATE_TEST_SUITE_P(
    Boxes, SubtractTest,
    testing::Values(SubtractCase{"Apart", {0, 0, 4, 4}, {6, 6, 2, 2}, 1},
                    SubtractCase{"Touching", {0, 0, 4, 4}, {4, 0, 2, 4}, 1},
                    SubtractCase{"CutCoversAll", {2, 2, 3, 3}, {0, 0, 10, 10}, 0},
                    SubtractCase{"CutInside", {0, 0, 10, 10}, {3, 4, 2, 3}, 4},
                    SubtractCase{"CutOverTheRight", {0, 0, 6, 6}, {4, -1, 5, 8}, 1},
                    SubtractCase{"CutOverACorner", {0, 0, 6, 6}, {3, 3, 6, 6}, 2},
                    SubtractCase{"NothingFrom", {3, 3, 0, 0}, {0, 0, 4, 4}, 0},
                    SubtractCase{"NothingCut", {1, 1, 3, 2}, {}, 1}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(BoxTest, IntersectionIsTheCommonPartOrEmpty) {
  // Boxes are x, y, width, height with exclusive ends: x 1..6 and 4..10 share 4..6, y 2..6 and
  // 0..3 share 2..3, giving {4, 2, 2, 1}.
  EXPECT_EQ(Intersection({1, 2, 5, 4}, {4, 0, 6, 3}), (Box{4, 2, 2, 1}));
  // The second box starts where the first ends at x 4, so they share no pixel.
  EXPECT_TRUE(Intersection({0, 0, 4, 4}, {4, 0, 2, 2}).empty());
  EXPECT_TRUE(Intersection({0, 0, 4, 4}, {6, 6, 2, 2}).empty());
}

TEST(BoxTest, ChangedBoxIsTheSmallestHoldingEveryDifference) {
  // 4 × 3 pictures.
  const std::vector<std::uint32_t> a(12, 7);
  std::vector<std::uint32_t> b = a;
  EXPECT_TRUE(ChangedBox(a, 4, b, 4, 3).empty());
  // Pixels are indexed y * 4 + x, so this changes x 2, y 1 and the box is that one pixel.
  b[1 * 4 + 2] = 8;
  EXPECT_EQ(ChangedBox(a, 4, b, 4, 3), (Box{2, 1, 1, 1}));
  // Changes at the top-right and bottom-left corners stretch the box over the whole 4 × 3 picture.
  b[0 * 4 + 3] = 8;
  b[2 * 4 + 0] = 8;
  EXPECT_EQ(ChangedBox(a, 4, b, 4, 3), (Box{0, 0, 4, 3}));
}

// The first picture's rows lie 6 pixels apart, inside something wider whose pixels in the gaps
// differ from everything: they are not the picture's and never count.
TEST(BoxTest, ChangedBoxReadsTheFirstPictureRowByRowAcrossItsGaps) {
  // 16 pixels: two full rows of 6 and a last row of only 4, as the last row's gap is never read;
  // every pixel is 99 until each row's first 4 become 7.
  std::vector<std::uint32_t> wide(6 * 2 + 4, 99);
  for (int y = 0; y < 3; ++y) std::fill_n(wide.begin() + y * 6, 4, 7u);
  std::vector<std::uint32_t> b(12, 7);
  // The pictures differ only in the 99s of the gaps, so with a row stride of 6 for the first and 4
  // for the second the box stays empty.
  EXPECT_TRUE(ChangedBox(wide, 6, b, 4, 3).empty());
  b[2 * 4 + 1] = 8;
  // Index 2 * 4 + 1 is x 1, y 2 in the second picture.
  EXPECT_EQ(ChangedBox(wide, 6, b, 4, 3), (Box{1, 2, 1, 1}));
}

struct AlignCase {
  const char* name;
  Box box;
  int unit;
  Box aligned;
};

class AlignedOutwardTest : public testing::TestWithParam<AlignCase> {};

TEST_P(AlignedOutwardTest, GrowsEachEdgeToTheNextMultiple) {
  const AlignCase& c = GetParam();
  EXPECT_EQ(AlignedOutward(c.box, c.unit), c.aligned);
}

// {3, 5, 4, 2} spans x 3..7 and y 5..7, which grow to 2..8 and 4..8, giving {2, 4, 6, 4}; with
// unit 1 or an empty box nothing moves.
INSTANTIATE_TEST_SUITE_P(
    Boxes, AlignedOutwardTest,
    testing::Values(AlignCase{"AlreadyEven", {2, 4, 6, 8}, 2, {2, 4, 6, 8}},
                    AlignCase{"OddStartAndEnd", {3, 5, 4, 2}, 2, {2, 4, 6, 4}},
                    AlignCase{"OnePixel", {7, 0, 1, 1}, 2, {6, 0, 2, 2}},
                    AlignCase{"OddWidthFromEvenStart", {0, 0, 1023, 767}, 2, {0, 0, 1024, 768}},
                    AlignCase{"UnitOne", {3, 5, 4, 3}, 1, {3, 5, 4, 3}},
                    AlignCase{"Empty", {3, 3, 0, 0}, 2, {3, 3, 0, 0}}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
