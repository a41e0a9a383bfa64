// The 18 pictures built into the program: their encoding, their size, and a motion that closes.
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdlib>

#include "frames/frame_set.h"

namespace {

std::vector<Bytes> BuiltInStreams() {
  return ReadFrameRecords(BuiltInFrameRecords(), kFrameCount);
}

// Mean absolute difference over the colour channels of two pictures.
double MeanDifference(const Picture& a, const Picture& b) {
  long long sum = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) sum += std::abs(a.pixels[i] - b.pixels[i]);
  return double(sum) / double(a.pixels.size());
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
  const auto pictures = DecodeFrameSet(BuiltInFrameRecords());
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

}  // namespace
