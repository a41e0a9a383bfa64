// The mix of one refresh's frames against a plain double-precision mix in linear light: on the
// built-in frames at both scales, and on small frames made by hand for boxes, extreme colours,
// every level and the top byte.
#include "shell/frame_blend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "frames/frame_set.h"

namespace {

using FrameTable = std::array<const Picture*, kFrameCount>;

constexpr std::uint32_t kColourBits = 0x00FFFFFF;
constexpr std::uint32_t kGapMark = 0x5A5A5A5A;  // between the rows of a mix, left alone

double DecodeExact(std::uint32_t level) {
  static const std::array<double, 256> linear = [] {
    std::array<double, 256> values;
    for (std::size_t v = 0; v < values.size(); ++v) {
      const double encoded = double(v) / 255;
      values[v] = encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
    }
    return values;
  }();
  return linear[level];
}

double EncodeExact(double linear) {
  return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

// The mix at picture position (x, y) the slow and plain way, each colour byte rounded.
std::uint32_t ExactMix(const FrameTable& frames, const FrameWeights& weights, int x, int y) {
  double total = 0;
  for (const std::int64_t weight : weights) total += double(weight);
  std::uint32_t mix = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    double linear = 0;
    for (std::size_t k = 0; k < frames.size(); ++k) {
      linear += double(weights[k]) * DecodeExact(frames[k]->Rgb(x, y) >> shift & 0xFF);
    }
    mix |= std::uint32_t(std::lround(EncodeExact(linear / total) * 255)) << shift;
  }
  return mix;
}

bool FramesAgree(const FrameTable& frames, int x, int y) {
  for (const Picture* frame : frames) {
    if (frame->Rgb(x, y) != frames[0]->Rgb(x, y)) return false;
  }
  return true;
}

int LargestLevelDifference(std::uint32_t a, std::uint32_t b) {
  int largest = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    largest = std::max(largest, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
  }
  return largest;
}

// A mix made before the one under test, so that every pixel the new one needs is seen written.
const FrameWeights kEarlierMix = {0, 0, 0, 0, 0, 3'000'000, 0, 0, 0, 0, 0, 9'000'000};

// The mix of `weights` as Blend writes it over an earlier mix, in rows two pixels wider than the
// area whose extra pixels are marked.
struct Mixed {
  Mixed(const FrameTable& frames, const FrameBlend& blend, const FrameWeights& weights)
      : area(blend.area()),
        stride(area.width + 2),
        pixels(area.Area() + 2 * std::size_t(area.height), kGapMark) {
    const Picture& first = *frames[0];  // whole
    for (int y = 0; y < area.height; ++y) {
      std::copy_n(&first.pixels[std::size_t((area.top + y) * first.RowStride() + area.left)],
                  area.width, &pixels[std::size_t(y * stride)]);
    }
    blend.Blend(kEarlierMix, pixels, stride);
    blend.Blend(weights, pixels, stride);
  }

  std::uint32_t At(int x, int y) const {
    return pixels[std::size_t((y - area.top) * stride + (x - area.left))];
  }
  bool GapsUntouched() const {
    for (int y = 0; y < area.height; ++y) {
      for (int x = area.width; x < stride; ++x) {
        if (pixels[std::size_t(y * stride + x)] != kGapMark) return false;
      }
    }
    return true;
  }

  Box area;
  int stride;
  std::vector<std::uint32_t> pixels;
};

// Every pixel of the area within `levels` of the exact mix, exactly frame 0 where the frames agree,
// frame 0's top byte everywhere, nothing written between the rows.
void ExpectNearExactMix(const FrameTable& frames, const FrameBlend& blend,
                        const FrameWeights& weights, int levels) {
  const Mixed mixed(frames, blend, weights);
  int worst = 0, changed_where_agreed = 0, other_top_bytes = 0;
  for (int y = mixed.area.top; y < mixed.area.top + mixed.area.height; ++y) {
    for (int x = mixed.area.left; x < mixed.area.left + mixed.area.width; ++x) {
      const std::uint32_t pixel = mixed.At(x, y);
      worst = std::max(worst, LargestLevelDifference(pixel, ExactMix(frames, weights, x, y)));
      if (FramesAgree(frames, x, y) && (pixel & kColourBits) != frames[0]->Rgb(x, y)) {
        ++changed_where_agreed;
      }
      const Picture& first = *frames[0];
      const std::uint32_t first_pixel =
          first.pixels[std::size_t(y * first.RowStride() + x)];  // frame 0 is whole
      if ((pixel & ~kColourBits) != (first_pixel & ~kColourBits)) ++other_top_bytes;
    }
  }
  EXPECT_LE(worst, levels);
  EXPECT_EQ(changed_where_agreed, 0);
  EXPECT_EQ(other_top_bytes, 0);
  EXPECT_TRUE(mixed.GapsUntouched());
}

// With all the weight on `frame`, every pixel of the area is that frame's, byte for byte, but for
// frame 0's top byte.
void ExpectExactlyFrame(const FrameTable& frames, const FrameBlend& blend, std::size_t frame) {
  FrameWeights weights{};
  weights[frame] = 16'666'667;
  const Mixed mixed(frames, blend, weights);
  int different = 0;
  for (int y = mixed.area.top; y < mixed.area.top + mixed.area.height; ++y) {
    for (int x = mixed.area.left; x < mixed.area.left + mixed.area.width; ++x) {
      different += (mixed.At(x, y) & kColourBits) != frames[frame]->Rgb(x, y);
    }
  }
  EXPECT_EQ(different, 0) << "frame " << frame;
}

struct WeightCase {
  const char* name;
  FrameWeights weights;  // ns
  // The largest difference from the exact mix in any colour: one level, or two where even mixes,
  // themselves rounded to levels, stand in for most of the frames.
  int levels = 1;
};

// Mixes a refresh may ask for, the time each frame was current in nanoseconds.
const WeightCase kWeightCases[] = {
    {"EvenMixOfAll",
     {925'926, 925'926, 925'926, 925'926, 925'926, 925'926, 925'926, 925'926, 925'926, 925'926,
      925'926, 925'926, 925'926, 925'926, 925'926, 925'926, 925'926, 925'926}},
    {"TwoNeighboursHalfEach", {0, 0, 0, 0, 0, 0, 0, 8'333'333, 8'333'333}},
    {"ThreeUnequal", {0, 0, 0, 0, 0, 1'500'000, 9'000'000, 6'166'667}},
    {"AlmostAllOnOneAndASliver", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16'664'000, 2'667}},
    // Many turns of the cycle in one refresh: the even mix stands in for most of the frames.
    {"ManyTurnsThreeFramesATickShort",
     {930'000, 930'000, 930'000, 930'000, 930'000, 930'000, 930'000, 930'000, 930'000, 930'000,
      930'000, 870'000, 837'000, 837'000, 837'000, 900'000, 930'000, 930'000}},
    {"SixteenForATickTwoForNone",
     {1'041'667, 1'041'667, 1'041'667, 1'041'667, 1'041'667, 0, 0, 1'041'667, 1'041'667, 1'041'667,
      1'041'667, 1'041'667, 1'041'667, 1'041'667, 1'041'667, 1'041'667, 1'041'667, 1'041'667},
     2},
    // About half the cycle in one refresh: a third's even mix stands in for six frames, where the
    // frames' mixes are small enough to keep.
    {"TenInARow",
     {0, 0, 0, 0, 500'000, 1'666'667, 1'666'667, 1'666'667, 1'666'667, 1'666'667, 1'666'667,
      1'666'667, 1'666'667, 1'166'666},
     2},
    {"TenAcrossTheCycleEnd",
     {1'666'667, 1'666'667, 1'666'667, 1'666'667, 700'000, 0, 0, 0, 0, 0, 0, 0, 0, 966'667,
      1'666'667, 1'666'667, 1'666'667, 1'666'667},
     2},
};

// The built-in frames of one scale, decoded once for all the cases.
class BuiltInFramesBlendTest : public testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() {
    for (const int scale : {1, 2}) {
      sets_[scale - 1] = std::make_unique<DecodedFrameSet>(BuiltInFrameRecords(scale), scale);
    }
  }
  static void TearDownTestSuite() {
    for (auto& set : sets_) set.reset();
  }

  static FrameTable Frames(int scale) {
    FrameTable frames;
    for (std::size_t k = 0; k < frames.size(); ++k) frames[k] = &(*sets_[scale - 1])[k];
    return frames;
  }

 private:
  static inline std::unique_ptr<DecodedFrameSet> sets_[2];
};

INSTANTIATE_TEST_SUITE_P(BothScales, BuiltInFramesBlendTest, testing::Values(1, 2),
                         [](const auto& scale) { return "Scale" + std::to_string(scale.param); });

TEST_P(BuiltInFramesBlendTest, AreaIsTheUnionOfTheBoxes) {
  const FrameTable frames = Frames(GetParam());
  const Box area = FrameBlend(frames).area();
  for (std::size_t k = 1; k < frames.size(); ++k) {
    const Box box = frames[k]->box;
    EXPECT_EQ(Intersection(area, box), box) << "frame " << k;
  }
  // Every edge of the area is an edge of some box.
  const auto edge_of_some_box = [&](auto edge) {
    return std::any_of(frames.begin() + 1, frames.end(),
                       [&](const Picture* frame) { return edge(frame->box) == edge(area); });
  };
  EXPECT_TRUE(edge_of_some_box([](const Box& b) { return b.left; }));
  EXPECT_TRUE(edge_of_some_box([](const Box& b) { return b.top; }));
  EXPECT_TRUE(edge_of_some_box([](const Box& b) { return b.left + b.width; }));
  EXPECT_TRUE(edge_of_some_box([](const Box& b) { return b.top + b.height; }));
}

TEST_P(BuiltInFramesBlendTest, MixesComeNearTheExactMix) {
  const FrameTable frames = Frames(GetParam());
  const FrameBlend blend(frames);
  for (const WeightCase& c : kWeightCases) {
    SCOPED_TRACE(c.name);
    ExpectNearExactMix(frames, blend, c.weights, c.levels);
  }
}

TEST_P(BuiltInFramesBlendTest, OneFrameAloneComesOutExactly) {
  const FrameTable frames = Frames(GetParam());
  const FrameBlend blend(frames);
  for (const std::size_t frame : {0u, 1u, 9u, 17u}) ExpectExactlyFrame(frames, blend, frame);
}

// Studied a few rows at a time, as a window does between its other duties, the blend mixes as one
// studied at once; before the study is done it mixes nothing.
TEST_P(BuiltInFramesBlendTest, AStudyInStepsMixesAsOneAtOnce) {
  const FrameTable frames = Frames(GetParam());
  const FrameBlend at_once(frames);
  FrameBlend in_steps(frames, FrameBlend::Studied::InSteps);
  std::vector<std::uint32_t> stepped(at_once.area().Area()), whole(stepped.size());
  in_steps.CopyFirstFrame(stepped);
  at_once.CopyFirstFrame(whole);
  const FrameWeights& weights = kWeightCases[0].weights;
  int steps = 1;
  while (!in_steps.Study(7)) {
    ++steps;
    EXPECT_THROW(in_steps.Blend(weights, stepped, in_steps.area().width), std::logic_error);
  }
  EXPECT_EQ(steps, (at_once.area().height + 6) / 7);
  for (const WeightCase& c : kWeightCases) {
    SCOPED_TRACE(c.name);
    in_steps.Blend(c.weights, stepped, in_steps.area().width);
    at_once.Blend(c.weights, whole, at_once.area().width);
    EXPECT_EQ(stepped, whole);
  }
}

using Paint = std::function<std::uint32_t(int x, int y)>;

// A frame set made by hand: frame 0 whole, its rows `stride` pixels apart with marked gaps between
// them; every other frame equal to it but where it is given pixels of its own inside a box.
class HandmadeFrames {
 public:
  HandmadeFrames(int width, int height, int stride, const Paint& paint)
      : first_(std::size_t(stride * height), kGapMark) {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) first_[std::size_t(y * stride + x)] = paint(x, y);
    }
    pictures_[0] = Picture{nullptr, {0, 0, width, height}, first_, stride};
    for (std::size_t k = 1; k < pictures_.size(); ++k)
      pictures_[k] = Picture{&pictures_[0], {}, {}};
  }
  HandmadeFrames(const HandmadeFrames&) = delete;  // the frames point at frame 0

  // Frame `k` has `paint`'s pixels inside `box`.
  void Give(std::size_t k, Box box, const Paint& paint) {
    std::vector<std::uint32_t>& own = own_[k];
    own.clear();
    for (int y = box.top; y < box.top + box.height; ++y) {
      for (int x = box.left; x < box.left + box.width; ++x) own.push_back(paint(x, y));
    }
    pictures_[k] = Picture{&pictures_[0], box, own};
  }

  FrameTable Table() const {
    FrameTable frames;
    for (std::size_t k = 0; k < frames.size(); ++k) frames[k] = &pictures_[k];
    return frames;
  }

 private:
  std::vector<std::uint32_t> first_;
  std::array<std::vector<std::uint32_t>, kFrameCount> own_;
  std::array<Picture, kFrameCount> pictures_;
};

// 27 × 11 pixels, frame 0 a ramp with a top byte of its own at each pixel. The frames' boxes fill
// 23 × 9 of it from (2, 1): boxes that overlap, reach the area's edges, lie apart, are one pixel,
// or are empty; some frames paint in black and white only, some equal frame 0 or each other in
// places inside their boxes.
constexpr Box kBoxedArea{2, 1, 23, 9};

Box Boxed(int left, int top, int width, int height) {
  return {kBoxedArea.left + left, kBoxedArea.top + top, width, height};
}

std::unique_ptr<HandmadeFrames> BoxedFrames() {
  auto set = std::make_unique<HandmadeFrames>(27, 11, 31, [](int x, int y) {
    const auto top = std::uint32_t(x * 11 + y * 29) & 0xFF;
    return top << 24 | std::uint32_t(x * 9) << 16 | std::uint32_t(y * 23) << 8 | 200;
  });
  const auto black_and_white = [](int x, int y) {
    return (x + y) % 2 ? 0xFFFFFFu : 0x123456u << 24;
  };
  const auto shifted = [](int x, int y) {
    return 0x7F000000u | std::uint32_t(x * 10) << 8 | std::uint32_t(y * 25);
  };
  const Paint frame_zero = [&](int x, int y) { return set->Table()[0]->Rgb(x, y); };
  set->Give(1, Boxed(2, 1, 6, 4), black_and_white);
  set->Give(2, Boxed(5, 3, 9, 5), shifted);
  set->Give(3, Boxed(0, 0, 23, 1), black_and_white);
  set->Give(4, Boxed(22, 8, 1, 1), [](int, int) { return 0u; });
  set->Give(5, Boxed(2, 1, 6, 4), black_and_white);  // the same as frame 1
  set->Give(6, Boxed(12, 2, 7, 6),
            [&](int x, int y) { return x < 17 ? frame_zero(x, y) : 0xFFFFFFu; });
  set->Give(7, Boxed(16, 0, 7, 3),
            [](int x, int y) { return std::uint32_t(255 - x * 9) * 0x010101u + std::uint32_t(y); });
  set->Give(8, Boxed(5, 3, 9, 5), [&](int x, int y) { return x % 3 ? shifted(x, y) : 0xFFFFFFu; });
  set->Give(11, Boxed(1, 6, 4, 3), black_and_white);
  set->Give(16, Boxed(9, 0, 3, 9), [](int x, int y) { return 0xFF0000u >> (x + y) % 3 * 8; });
  return set;
}

TEST(HandmadeFramesBlendTest, MixesAreNearTheExactMixAcrossBoxesAndExtremes) {
  const auto set = BoxedFrames();
  const FrameTable frames = set->Table();
  const FrameBlend blend(frames);
  EXPECT_EQ(blend.area(), kBoxedArea);
  const WeightCase cases[] = {
      kWeightCases[0],
      {"BlackAndWhiteHalfEach", {0, 5, 0, 5}},
      {"FramesOfEmptyBoxesOnly", {0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 4}},
      {"UnevenOverOverlaps", {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0, 0, 0, 0, 10, 11}},
      {"NearlyEvenOverExtremes", {5, 4, 5, 6, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 0, 5, 5}},
      {"HalfTheCycleOverExtremes", {0, 0, 0, 0, 3, 5, 5, 5, 5, 5, 5, 5, 5, 2}},
  };
  for (const WeightCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectNearExactMix(frames, blend, c.weights, c.levels);
  }
  for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
    ExpectExactlyFrame(frames, blend, frame);
  }
}

// Every level of every colour byte, in frame 0 and in a frame that differs from it at each pixel,
// comes back as it was when that frame has all the weight.
TEST(HandmadeFramesBlendTest, EveryLevelComesBackAlone) {
  HandmadeFrames set(256, 1, 256, [](int x, int) {
    const auto level = std::uint32_t(x);
    return level << 16 | (255 - level) << 8 | (level * 7 & 0xFF);
  });
  set.Give(1, {0, 0, 256, 1}, [&](int x, int) { return set.Table()[0]->Rgb(x, 0) ^ 0x808080u; });
  const FrameTable frames = set.Table();
  const FrameBlend blend(frames);
  ExpectExactlyFrame(frames, blend, 0);
  ExpectExactlyFrame(frames, blend, 1);
}

TEST(HandmadeFramesBlendTest, RefusesWhatItCannotMix) {
  const auto set = BoxedFrames();
  const FrameBlend blend(set->Table());
  std::vector<std::uint32_t> room(blend.area().Area());
  FrameWeights even;
  even.fill(1);
  FrameWeights negative = even;
  negative[3] = -1;
  EXPECT_THROW(blend.Blend(FrameWeights{}, room, blend.area().width), std::invalid_argument);
  EXPECT_THROW(blend.Blend(negative, room, blend.area().width), std::invalid_argument);
  EXPECT_THROW(blend.Blend(even, room, blend.area().width + 1), std::invalid_argument);
  EXPECT_THROW(blend.Blend(even, room, blend.area().width - 1), std::invalid_argument);

  FrameTable stray = set->Table();
  const Picture loose{nullptr, {0, 0, 1, 1}, {}};
  stray[5] = &loose;
  EXPECT_THROW(FrameBlend{stray}, std::invalid_argument);
}

}  // namespace
