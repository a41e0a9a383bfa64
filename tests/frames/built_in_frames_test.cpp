// The two sets of 18 pictures built into the program, for ordinary and for dense screens: their
// encoding, their size, a motion that closes, and the same scene in both.
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdlib>

#include "frames/frame_set.h"
#include "frames/jpeg_decoder.h"

namespace {

std::vector<Bytes> BuiltInStreams(int scale) {
  return ReadFrameRecords(BuiltInFrameRecords(scale), kFrameCount);
}

// The whole picture a frame is drawn over, or is.
Box WholeOf(const Picture& picture) {
  return picture.base ? picture.base->box : picture.box;
}

int Channel(std::uint32_t rgb, int shift) {
  return int(rgb >> shift & 0xFF);
}

// Mean absolute difference over the colour channels of two pictures of one size.
double MeanDifference(const Picture& a, const Picture& b) {
  const Box whole = WholeOf(a);
  long long sum = 0;
  for (int y = 0; y < whole.height; ++y) {
    for (int x = 0; x < whole.width; ++x) {
      for (int shift : {0, 8, 16}) {
        sum += std::abs(Channel(a.Rgb(x, y), shift) - Channel(b.Rgb(x, y), shift));
      }
    }
  }
  return double(sum) / double(whole.Area() * 3);
}

class BuiltInFrameSetTest : public testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(BothSets, BuiltInFrameSetTest, testing::Values(1, 2),
                         [](const auto& test) { return "Scale" + std::to_string(test.param); });

TEST_P(BuiltInFrameSetTest, AreBaselineJfif101WithThreeComponentsAtTheirSizeAndDensity) {
  const int scale = GetParam();
  const std::uint8_t dpi = static_cast<std::uint8_t>(100 * scale);
  tjhandle handle = tjInitDecompress();
  const std::vector<Bytes> streams = BuiltInStreams(scale);
  for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
    const Bytes stream = streams[frame];
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    ASSERT_EQ(tjDecompressHeader3(handle, stream.data(), stream.size(), &width, &height,
                                  &subsampling, &colorspace),
              0)
        << frame;
    EXPECT_EQ(width, 512 * scale) << frame;
    EXPECT_EQ(height, 384 * scale) << frame;
    EXPECT_EQ(colorspace, TJCS_YCbCr) << frame;
    // APP0 right after FF D8: "JFIF\0", version 1.01, dots per inch, then the density.
    const std::vector<std::uint8_t> app0(stream.begin() + 2, stream.begin() + 18);
    EXPECT_EQ(app0, (std::vector<std::uint8_t>{0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 1, 0,
                                               dpi, 0, dpi}))
        << frame;
    const bool baseline =
        std::ranges::search(stream, std::array<std::uint8_t, 2>{0xFF, 0xC0}).size();
    const bool progressive =
        std::ranges::search(stream, std::array<std::uint8_t, 2>{0xFF, 0xC2}).size();
    EXPECT_TRUE(baseline && !progressive) << frame;
  }
  tjDestroy(handle);
}

TEST_P(BuiltInFrameSetTest, EachFrameDiffersFromItsNeighboursAndTheCycleCloses) {
  const DecodedFrameSet pictures(BuiltInFrameRecords(GetParam()), GetParam());
  double largest_step = 0;
  for (std::size_t frame = 0; frame + 1 < kFrameCount; ++frame) {
    const double step = MeanDifference(pictures[frame], pictures[frame + 1]);
    EXPECT_GT(step, 0.5) << "frame " << frame << " hardly differs from the next";
    largest_step = std::max(largest_step, step);
  }
  const double closing_step = MeanDifference(pictures[kFrameCount - 1], pictures[0]);
  EXPECT_GT(closing_step, 0.5);
  EXPECT_LE(closing_step, largest_step) << "frame 17 does not lead into frame 0";
}

// Each frame kept as its box over frame 0 must show exactly what decoding it whole shows, and its
// box must be tight to the whole picture pixels it lies on (one display pixel in the ordinary set,
// 2 × 2 in the detailed one): every edge of it lies on the first such pixel that holds a
// difference from frame 0. The detailed set's boxes must lie on even bounds, so that a compositor
// at scale 2 can take them as buffers placed at whole logical pixels.
TEST_P(BuiltInFrameSetTest, FramesKeptAsBoxesOverFrameZeroAreExactAndTheirBoxesTight) {
  const int scale = GetParam();
  const Box whole_picture = WholePicture(scale);
  const DecodedFrameSet frames(BuiltInFrameRecords(scale), scale);
  const std::vector<Bytes> streams = BuiltInStreams(scale);
  JpegDecoder decoder;
  std::vector<std::uint32_t> whole(whole_picture.Area()), first(whole_picture.Area());
  decoder.Decode(streams[0], whole_picture, first);
  std::size_t kept = 0;
  for (std::size_t frame = 1; frame < kFrameCount; ++frame) {
    decoder.Decode(streams[frame], whole_picture, whole);
    const Picture& picture = frames[frame];
    const Box& box = picture.box;
    ASSERT_EQ(picture.base, &frames[0]);
    ASSERT_FALSE(box.empty()) << frame;
    for (const int edge : {box.left, box.top, box.width, box.height}) {
      EXPECT_EQ(edge % scale, 0) << "the box of frame " << frame << " is not on whole pixels";
    }
    int top = whole_picture.height, bottom = -1, left = whole_picture.width, right = -1;
    for (int y = 0; y < whole_picture.height; ++y) {
      for (int x = 0; x < whole_picture.width; ++x) {
        const std::size_t at = std::size_t(y) * std::size_t(whole_picture.width) + std::size_t(x);
        ASSERT_EQ(picture.Rgb(x, y), whole[at] & 0xFFFFFF) << frame << " at " << x << "," << y;
        if (whole[at] == first[at]) continue;
        top = std::min(top, y / scale);
        bottom = std::max(bottom, y / scale);
        left = std::min(left, x / scale);
        right = std::max(right, x / scale);
      }
    }
    EXPECT_EQ(box, (Box{left * scale, top * scale, (right - left + 1) * scale,
                        (bottom - top + 1) * scale}))
        << "the box of frame " << frame << " is loose";
    kept += picture.pixels.size();
  }
  // What the boxes save is the point of keeping them: the frames hardly move outside the engine.
  EXPECT_LT(kept, 17 * whole_picture.Area() / 2);
}

// The detailed set shows the ordinary set's scene: each of its frames, reduced 2 × 2, is close to
// the ordinary frame, and far closer than to the ordinary frame's neighbours.
TEST(BuiltInFramesTest, TheDetailedSetReducedTwoByTwoShowsTheOrdinarySet) {
  const DecodedFrameSet ordinary(BuiltInFrameRecords(1), 1);
  const DecodedFrameSet detailed(BuiltInFrameRecords(2), 2);
  for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
    const std::size_t next = (frame + 1) % kFrameCount;
    long long to_own = 0, to_next = 0;
    for (int y = 0; y < kPictureHeight; ++y) {
      for (int x = 0; x < kPictureWidth; ++x) {
        for (int shift : {0, 8, 16}) {
          int sum = 0;
          for (int dy = 0; dy < 2; ++dy) {
            for (int dx = 0; dx < 2; ++dx) {
              sum += Channel(detailed[frame].Rgb(2 * x + dx, 2 * y + dy), shift);
            }
          }
          const int reduced = (sum + 2) / 4;
          to_own += std::abs(reduced - Channel(ordinary[frame].Rgb(x, y), shift));
          to_next += std::abs(reduced - Channel(ordinary[next].Rgb(x, y), shift));
        }
      }
    }
    const double samples = double(kPicturePixels * 3);
    EXPECT_LT(double(to_own) / samples, 1.5) << "frame " << frame;
    EXPECT_LT(2 * to_own, to_next) << "frame " << frame;
  }
}

// The records' pages let go come back from the program's file as they were: the ordinary set,
// let go at scale 2, is read again when the desktop goes back to scale 1.
TEST(BuiltInFramesTest, RecordsLetGoComeBackAsTheyWere) {
  const Bytes records = BuiltInFrameRecords(1);
  const std::vector<std::uint8_t> before(records.begin(), records.end());
  ForgetPages(records);
  EXPECT_TRUE(std::equal(records.begin(), records.end(), before.begin(), before.end()));
  EXPECT_NO_THROW(PrepareFrameHolders(records, 1));
}

}  // namespace
