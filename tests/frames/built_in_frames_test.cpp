// The 18 pictures built into the program: their encoding, their size, and a motion that closes.
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdlib>

#include "frames/frame_set.h"
#include "frames/jpeg_decoder.h"

namespace {

std::vector<Bytes> BuiltInStreams() {
  return ReadFrameRecords(BuiltInFrameRecords(), kFrameCount);
}

// Mean absolute difference over the colour channels of two pictures.
double MeanDifference(const Picture& a, const Picture& b) {
  long long sum = 0;
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) {
      for (int shift : {0, 8, 16}) {
        sum += std::abs(int(a.Rgb(x, y) >> shift & 0xFF) - int(b.Rgb(x, y) >> shift & 0xFF));
      }
    }
  }
  return double(sum) / double(kPicturePixels * 3);
}

TEST(BuiltInFramesTest, AreBaselineJfif101At100DpiWithThreeComponents) {
  tjhandle handle = tjInitDecompress();
  for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
    const Bytes stream = BuiltInStreams()[frame];
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    ASSERT_EQ(tjDecompressHeader3(handle, stream.data(), stream.size(), &width, &height,
                                  &subsampling, &colorspace),
              0)
        << frame;
    EXPECT_EQ(width, 512) << frame;
    EXPECT_EQ(height, 384) << frame;
    EXPECT_EQ(colorspace, TJCS_YCbCr) << frame;
    // APP0 right after FF D8: "JFIF\0", version 1.01, dots per inch, 100 × 100.
    const std::vector<std::uint8_t> app0(stream.begin() + 2, stream.begin() + 18);
    EXPECT_EQ(app0, (std::vector<std::uint8_t>{0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 1, 0,
                                               100, 0, 100}))
        << frame;
    const bool baseline =
        std::ranges::search(stream, std::array<std::uint8_t, 2>{0xFF, 0xC0}).size();
    const bool progressive =
        std::ranges::search(stream, std::array<std::uint8_t, 2>{0xFF, 0xC2}).size();
    EXPECT_TRUE(baseline && !progressive) << frame;
  }
  tjDestroy(handle);
}

TEST(BuiltInFramesTest, EachFrameDiffersFromItsNeighboursAndTheCycleCloses) {
  const DecodedFrameSet pictures(BuiltInFrameRecords());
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
// box must be tight: every edge of it holds a pixel that differs from frame 0.
TEST(BuiltInFramesTest, FramesKeptAsBoxesOverFrameZeroAreExactAndTheirBoxesTight) {
  const DecodedFrameSet frames(BuiltInFrameRecords());
  const std::vector<Bytes> streams = BuiltInStreams();
  JpegDecoder decoder;
  std::vector<std::uint32_t> whole(kPicturePixels), first(kPicturePixels);
  decoder.Decode(streams[0], first);
  std::size_t kept = 0;
  for (std::size_t frame = 1; frame < kFrameCount; ++frame) {
    decoder.Decode(streams[frame], whole);
    const Picture& picture = frames[frame];
    const Box& box = picture.box;
    ASSERT_EQ(picture.base, &frames[0]);
    ASSERT_FALSE(box.empty()) << frame;
    bool top = false, bottom = false, left = false, right = false;
    for (int y = 0; y < kPictureHeight; ++y) {
      for (int x = 0; x < kPictureWidth; ++x) {
        const std::size_t at = std::size_t(y) * kPictureWidth + std::size_t(x);
        ASSERT_EQ(picture.Rgb(x, y), whole[at] & 0xFFFFFF) << frame << " at " << x << "," << y;
        if (whole[at] == first[at]) continue;
        top = top || y == box.top;
        bottom = bottom || y == box.top + box.height - 1;
        left = left || x == box.left;
        right = right || x == box.left + box.width - 1;
      }
    }
    EXPECT_TRUE(top && bottom && left && right) << "the box of frame " << frame << " is loose";
    kept += picture.pixels.size();
  }
  // What the boxes save is the point of keeping them: the frames hardly move outside the engine.
  EXPECT_LT(kept, 17 * kPicturePixels / 2);
}

}  // namespace
