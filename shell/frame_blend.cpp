// Mixing the frames of one refresh in linear light: the sRGB tables, the study of where the frames
// differ and which of them are alike, and the mix itself.
#include "shell/frame_blend.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Linear light as whole numbers: 0 is black, kLinearOne white. 15 bits keep the darkest levels
// apart and let SSE2's signed 16-bit multiply-add weigh them.
constexpr int kLinearOne = 32767;
// A mix's weights are whole numbers adding up to exactly kWeightOne: a weight times a linear value,
// summed over the frames, still fits 31 bits, and rounding the weights moves no colour by more
// than a small fraction of a level.
constexpr int kWeightShift = 14;
constexpr std::uint32_t kWeightOne = 1u << kWeightShift;
// The longest stretch of a row mixed with one grouping of the frames: short, so that many frames
// are still the same along it; long enough that each frame's pixels are read in one run.
constexpr int kStretchWidth = 8;
constexpr std::uint32_t kColourBits = 0x00FFFFFF;
// Groups and weighted frames keep a frame number in their top byte, and bits or a weight below.
constexpr int kFrameShift = 24;
constexpr std::uint32_t kBelowFrame = (1u << kFrameShift) - 1;
// The even mixes are read as more frames, after them: of the whole cycle, then of each third of it.
constexpr std::size_t kWholeCycle = kFrameCount;
constexpr std::size_t kFirstThird = kWholeCycle + 1;
constexpr std::size_t kThirds = 3;
constexpr std::size_t kFramesPerThird = kFrameCount / kThirds;
constexpr std::size_t kSources = kFirstThird + kThirds;
static_assert(kSources == std::tuple_size_v<FrameBlend::Shares>);
// What reading an even mix costs, in frames: it is never the same as any frame, so it is read
// where two or three frames alike are read once.
constexpr int kEvenMixCost = 2;
// The memory the even mixes may take, all four: they are made at scale 1 (0.9 MB), not at scale 2,
// where they would take four times as much from a budget they do not fit.
constexpr std::size_t kEvenMixBytes = std::size_t{1} << 20;

// How much of a mix each frame and each even mix stands for, in a frame's time.
using SourceWeights = std::array<std::int64_t, kSources>;

double DecodeSrgb(double encoded) {
  return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

double EncodeSrgb(double linear) {
  return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

// Linear light for each colour level and the level for each linear value, made once. The mix is
// bound by these lookups, so one of them serves two colour bytes.
struct SrgbTables {
  SrgbTables();

  // For a pixel's two low colour bytes: the lower one's linear value in the low 16 bits, the
  // other's in the 16 above.
  std::array<std::uint32_t, 1 << 16> low_pair;
  // For one colour byte: its linear value.
  std::array<std::uint16_t, 256> linear;
  // The level nearest to each linear value.
  std::array<std::uint8_t, kLinearOne + 1> level;
};

SrgbTables::SrgbTables() {
  for (std::size_t v = 0; v < linear.size(); ++v) {
    linear[v] = static_cast<std::uint16_t>(std::lround(DecodeSrgb(double(v) / 255) * kLinearOne));
  }
  for (std::size_t pair = 0; pair < low_pair.size(); ++pair) {
    low_pair[pair] = linear[pair & 0xFF] | std::uint32_t{linear[pair >> 8]} << 16;
  }
  for (std::size_t value = 0; value < level.size(); ++value) {
    level[value] =
        static_cast<std::uint8_t>(std::lround(EncodeSrgb(double(value) / kLinearOne) * 255));
  }
}

const SrgbTables& Tables() {
  static const SrgbTables tables;
  return tables;
}

// The pixel of `frame` at picture position (x, y), which its box holds.
const std::uint32_t* PixelAt(const Picture& frame, int x, int y) {
  const std::ptrdiff_t at =
      std::ptrdiff_t{y - frame.box.top} * frame.RowStride() + (x - frame.box.left);
  return frame.pixels.data() + at;
}

// Where picture position (x, y) of frame `k` is kept: in its own pixels inside its box, in frame
// 0's outside.
const std::uint32_t* FramePixelAt(const std::array<const Picture*, kFrameCount>& frames,
                                  std::size_t k, int x, int y) {
  return PixelAt(frames[k]->box.Contains(x, y) ? *frames[k] : *frames[0], x, y);
}

bool SameColours(const std::uint32_t* a, const std::uint32_t* b, int count) {
  for (int x = 0; x < count; ++x) {
    if ((a[x] ^ b[x]) & kColourBits) return false;
  }
  return true;
}

Box UnionOfBoxes(const std::array<const Picture*, kFrameCount>& frames) {
  int left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
  for (std::size_t k = 1; k < frames.size(); ++k) {
    const Box box = frames[k]->Changed();
    if (box.empty()) continue;
    left = std::min(left, box.left);
    top = std::min(top, box.top);
    right = std::max(right, box.left + box.width);
    bottom = std::max(bottom, box.top + box.height);
  }
  if (left > right) return {};
  return {left, top, right - left, bottom - top};
}

// Where the stretches of a row may start and end: on a grid of kStretchWidth, and at every box's
// edges, so that each stretch lies inside or outside each box as a whole.
std::vector<int> StretchCuts(const std::array<const Picture*, kFrameCount>& frames,
                             const Box& area) {
  const int right = area.left + area.width;
  std::vector<int> cuts{area.left, right};
  for (int x = (area.left / kStretchWidth + 1) * kStretchWidth; x < right; x += kStretchWidth) {
    cuts.push_back(x);
  }
  for (std::size_t k = 1; k < frames.size(); ++k) {
    const Box box = frames[k]->Changed();
    for (const int edge : {box.left, box.left + box.width}) {
      if (!box.empty() && edge > area.left && edge < right) cuts.push_back(edge);
    }
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  return cuts;
}

// The first and one past the last pixel of `width` where any frame's colour differs from frame
// 0's; first == end when none does.
std::pair<int, int> DifferingSpan(const std::array<const std::uint32_t*, kFrameCount>& rows,
                                  int width) {
  int first = width, end = 0;
  for (int x = 0; x < width; ++x) {
    for (std::size_t k = 1; k < rows.size(); ++k) {
      if ((rows[k][x] ^ rows[0][x]) & kColourBits) {
        first = std::min(first, x);
        end = x + 1;
        break;
      }
    }
  }
  return {first, end};
}

void CheckWeights(const FrameWeights& weights) {
  const bool negative = std::any_of(weights.begin(), weights.end(), [](auto w) { return w < 0; });
  const bool positive = std::any_of(weights.begin(), weights.end(), [](auto w) { return w > 0; });
  if (negative || !positive) throw std::invalid_argument("weights: none negative, one positive");
}

// The frames of `weights` read alone, with no even mix.
SourceWeights FramesAlone(const FrameWeights& weights) {
  SourceWeights alone{};
  std::copy(weights.begin(), weights.end(), alone.begin());
  return alone;
}

// The weight most of `frames` have, where taking it from each of them and reading their even mix
// instead leaves fewer pictures to read; otherwise none.
std::int64_t CommonWeight(std::span<const std::int64_t> frames) {
  const auto without = [&](std::int64_t weight) {
    return std::count_if(frames.begin(), frames.end(), [&](auto w) { return w != weight; });
  };
  std::int64_t common = 0;
  for (const std::int64_t weight : frames) {
    if (without(weight) + kEvenMixCost < without(common)) common = weight;
  }
  return common;
}

// How many pictures a mix of `parts` reads, at most; none where its sums of shares times linear
// values might not fit 31 bits, which the even mixes taking much from the frames could cause.
std::size_t PicturesRead(const SourceWeights& parts, std::int64_t total) {
  std::int64_t apart = 0;
  for (const std::int64_t part : parts) apart += std::abs(part);
  if (apart > 3 * total) return SIZE_MAX;
  return static_cast<std::size_t>(
      std::count_if(parts.begin(), parts.end(), [](auto p) { return p != 0; }));
}

// The frames of `weights`, with even mixes standing in for most of them where that reads fewer
// pictures. A refresh that spans many turns of the cycle gives every frame nearly the same time:
// the whole cycle's mix and a few frames make it. One that spans half the cycle gives its middle
// frames a tick each: a third's mix stands for six of them.
SourceWeights Decompose(const FrameWeights& weights) {
  std::int64_t total = 0;
  for (const std::int64_t weight : weights) total += weight;
  const SourceWeights alone = FramesAlone(weights);
  SourceWeights best = alone;
  const auto consider = [&](const SourceWeights& parts) {
    if (PicturesRead(parts, total) < PicturesRead(best, total)) best = parts;
  };
  {
    SourceWeights parts = alone;
    const std::int64_t common = CommonWeight(weights);
    for (std::size_t k = 0; k < kFrameCount; ++k) parts[k] -= common;
    parts[kWholeCycle] = std::int64_t{kFrameCount} * common;
    consider(parts);
  }
  {
    SourceWeights parts = alone;
    for (std::size_t third = 0; third < kThirds; ++third) {
      const std::int64_t common =
          CommonWeight(std::span(weights).subspan(third * kFramesPerThird, kFramesPerThird));
      for (std::size_t k = 0; k < kFramesPerThird; ++k)
        parts[third * kFramesPerThird + k] -= common;
      parts[kFirstThird + third] = std::int64_t{kFramesPerThird} * common;
    }
    consider(parts);
  }
  return best;
}

// Each part's share of kWeightOne, rounded as running totals so that the shares add up exactly: a
// frame with all the weight gets all of kWeightOne.
FrameBlend::Shares SharesOf(const SourceWeights& parts) {
  double total = 0;
  for (const std::int64_t part : parts) total += double(part);
  FrameBlend::Shares shares{};
  double running = 0;
  long long given = 0;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    running += double(parts[k]);
    const long long upto = std::llround(running / total * kWeightOne);
    shares[k] = static_cast<std::int32_t>(upto - given);
    given = upto;
  }
  return shares;
}

// The summed share of any set of frames, from the sums of every subset of six frames at a time.
class GroupWeigher {
 public:
  explicit GroupWeigher(const FrameBlend::Shares& shares) {
    for (std::size_t table = 0; table < kTables; ++table) {
      for (std::uint32_t subset = 1; subset < kSubsets; ++subset) {
        const std::size_t lowest = table * kFramesPerTable + std::size_t(std::countr_zero(subset));
        sums_[table][subset] = sums_[table][subset & (subset - 1)] + shares[lowest];
      }
    }
  }

  std::int32_t operator()(std::uint32_t frame_bits) const {
    std::int32_t sum = 0;
    for (std::size_t table = 0; table < kTables; ++table) {
      sum += sums_[table][frame_bits >> (table * kFramesPerTable) & (kSubsets - 1)];
    }
    return sum;
  }

 private:
  static constexpr std::size_t kFramesPerTable = 6;
  static constexpr std::size_t kTables = kFrameCount / kFramesPerTable;
  static constexpr std::uint32_t kSubsets = 1u << kFramesPerTable;
  std::array<std::array<std::int32_t, kSubsets>, kTables> sums_{};
};

// Where each frame's pixels of one row lie, and each even mix's: the address its picture column 0
// would have. An address rather than a pointer, as that column may lie outside the pixels.
using RowAddresses = std::array<std::uintptr_t, kSources>;

// What a stretch is mixed from: the frames with weight, and where their rows lie.
struct StretchSources {
  const RowAddresses& rows;
  const std::uint32_t* frames;  // weighted frames
  int count;

  const std::uint32_t* PixelsOf(int i, int x) const {
    const std::uintptr_t row = rows[frames[i] >> kFrameShift];
    return reinterpret_cast<const std::uint32_t*>(row + sizeof(std::uint32_t) * std::uintptr_t(x));
  }
  // A signed 16-bit share.
  std::int16_t WeightOf(int i) const { return static_cast<std::int16_t>(frames[i] & 0xFFFF); }
};

#if defined(__SSE2__)

// A pixel's colours in linear light, in the 16-bit lanes 0, 1 and 2. Its bytes are read as a pair
// and a single (SSE2 means x86, which keeps the lowest byte first): fewer instructions than taking
// them apart after one read.
__m128i Linear(const SrgbTables& tables, const std::uint32_t* pixel) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(pixel);
  std::uint16_t low_bytes;
  std::memcpy(&low_bytes, bytes, sizeof low_bytes);
  const __m128i low = _mm_cvtsi32_si128(static_cast<int>(tables.low_pair[low_bytes]));
  return _mm_insert_epi16(low, static_cast<std::int16_t>(tables.linear[bytes[2]]), 2);
}

// Two frames' linear colours side by side, so that one multiply-add weighs and adds both.
__m128i Weighed(__m128i a, __m128i b, __m128i weights) {
  return _mm_madd_epi16(_mm_unpacklo_epi16(a, b), weights);
}

__m128i PairWeights(std::int16_t a, std::int16_t b) {
  return _mm_set1_epi32(static_cast<int>(std::uint16_t(a) | std::uint32_t{std::uint16_t(b)} << 16));
}

// Sums that start at half a weight unit, so that shifting them rounds to the nearest.
__m128i RoundingStart() {
  return _mm_set1_epi32(kWeightOne / 2);
}

// Writes the colour bytes of the mix over `out`, whose top byte (frame 0's) stays: a byte at a time
// in x86's order, which takes fewer instructions than putting the pixel together.
// The sums may fall a little outside black and white where even mixes stand in for frames: they are
// held to them, by the signed saturation of packing to 16 bits and a floor of zero.
void Encode(const SrgbTables& tables, __m128i sums, std::uint32_t* out) {
  const __m128i wide = _mm_srai_epi32(sums, kWeightShift);
  const __m128i linear = _mm_max_epi16(_mm_packs_epi32(wide, wide), _mm_setzero_si128());
  auto* bytes = reinterpret_cast<std::uint8_t*>(out);
  bytes[0] = tables.level[static_cast<std::uint32_t>(_mm_cvtsi128_si32(linear) & 0xFFFF)];
  bytes[1] = tables.level[static_cast<std::uint32_t>(_mm_extract_epi16(linear, 1))];
  bytes[2] = tables.level[static_cast<std::uint32_t>(_mm_extract_epi16(linear, 2))];
}

// A whole stretch: frame after frame, the sums of its pixels kept in registers (all of them: a
// function of its own, so that nothing else competes for them).
[[gnu::noinline]] void MixWholeStretch(const SrgbTables& tables, const StretchSources& sources,
                                       int x, std::uint32_t* out) {
  __m128i sums[kStretchWidth];
  for (__m128i& sum : sums) sum = RoundingStart();
  int i = 0;
  for (; i + 1 < sources.count; i += 2) {
    const std::uint32_t* a = sources.PixelsOf(i, x);
    const std::uint32_t* b = sources.PixelsOf(i + 1, x);
    const __m128i weights = PairWeights(sources.WeightOf(i), sources.WeightOf(i + 1));
#pragma GCC unroll 8
    for (int p = 0; p < kStretchWidth; ++p) {
      sums[p] =
          _mm_add_epi32(Weighed(Linear(tables, a + p), Linear(tables, b + p), weights), sums[p]);
    }
  }
  if (i < sources.count) {
    const std::uint32_t* a = sources.PixelsOf(i, x);
    const __m128i weights = PairWeights(sources.WeightOf(i), 0);
#pragma GCC unroll 8
    for (int p = 0; p < kStretchWidth; ++p) {
      sums[p] =
          _mm_add_epi32(Weighed(Linear(tables, a + p), _mm_setzero_si128(), weights), sums[p]);
    }
  }
#pragma GCC unroll 8
  for (int p = 0; p < kStretchWidth; ++p) Encode(tables, sums[p], out + p);
}

// A shorter stretch, pixel after pixel.
void MixShortStretch(const SrgbTables& tables, const StretchSources& sources, int x, int width,
                     std::uint32_t* out) {
  for (int p = 0; p < width; ++p) {
    __m128i sum = RoundingStart();
    int i = 0;
    for (; i + 1 < sources.count; i += 2) {
      const __m128i weights = PairWeights(sources.WeightOf(i), sources.WeightOf(i + 1));
      sum = _mm_add_epi32(sum, Weighed(Linear(tables, sources.PixelsOf(i, x + p)),
                                       Linear(tables, sources.PixelsOf(i + 1, x + p)), weights));
    }
    if (i < sources.count) {
      const __m128i weights = PairWeights(sources.WeightOf(i), 0);
      sum = _mm_add_epi32(
          sum, Weighed(Linear(tables, sources.PixelsOf(i, x + p)), _mm_setzero_si128(), weights));
    }
    Encode(tables, sum, out + p);
  }
}

// Mixes `width` pixels from picture column `x` over `out`, which holds frame 0's pixels there.
void MixStretch(const SrgbTables& tables, const StretchSources& sources, int x, int width,
                std::uint32_t* out) {
  if (width == kStretchWidth) {
    MixWholeStretch(tables, sources, x, out);
  } else {
    MixShortStretch(tables, sources, x, width, out);
  }
}

#else  // the same sums without SSE2, one colour at a time

void MixStretch(const SrgbTables& tables, const StretchSources& sources, int x, int width,
                std::uint32_t* out) {
  for (int p = 0; p < width; ++p) {
    std::uint32_t mixed = out[p] & ~kColourBits;
    for (int shift = 0; shift < 24; shift += 8) {
      std::int32_t sum = kWeightOne / 2;
      for (int i = 0; i < sources.count; ++i) {
        const std::uint32_t byte = sources.PixelsOf(i, x + p)[0] >> shift & 0xFF;
        sum += sources.WeightOf(i) * tables.linear[byte];
      }
      const std::int32_t linear = std::clamp(sum >> kWeightShift, 0, kLinearOne);
      mixed |= std::uint32_t{tables.level[static_cast<std::size_t>(linear)]} << shift;
    }
    out[p] = mixed;
  }
}

#endif

}  // namespace

FrameBlend::FrameBlend(const std::array<const Picture*, kFrameCount>& frames, Studied studied)
    : frames_(frames), area_(UnionOfBoxes(frames)) {
  for (std::size_t k = 1; k < frames.size(); ++k) {
    if (frames[k]->base != frames[0]) {
      throw std::invalid_argument("frame " + std::to_string(k) + " is not based on frame 0");
    }
  }
  Tables();  // made now rather than in the first mix
  cuts_ = StretchCuts(frames, area_);
  row_starts_.push_back(0);
  grouping_starts_.push_back(0);
  if (studied == Studied::AtOnce) Study(area_.height);
}

bool FrameBlend::Study(int rows) {
  if (studied_) return true;
  const int end = std::min(area_.height, rows_studied_ + std::max(rows, 0));
  for (; rows_studied_ < end; ++rows_studied_) {
    FindStretches(rows_studied_, cuts_, groupings_);
    row_starts_.push_back(static_cast<std::uint32_t>(stretches_.size()));
  }
  if (rows_studied_ < area_.height) return false;
  stretches_.shrink_to_fit();
  groups_.shrink_to_fit();
  weighted_.resize(groups_.size() + grouping_starts_.size() * (kSources - kFrameCount));
  weighted_starts_.resize(grouping_starts_.size());
  MakeEvenMixes();
  cuts_ = {};
  groupings_ = {};
  studied_ = true;
  return true;
}

// The even mixes that fit their memory, made the plain way from frame 0's pixels.
void FrameBlend::MakeEvenMixes() {
  const std::size_t count = 1 + kThirds;
  if (area_.Area() * sizeof(std::uint32_t) * count > kEvenMixBytes) return;
  even_mixes_.resize(count);
  for (std::size_t mix = 0; mix < count; ++mix) {
    even_mixes_[mix].resize(area_.Area());
    CopyFirstFrame(even_mixes_[mix]);
    SourceWeights even{};
    for (std::size_t k = 0; k < kFrameCount; ++k) {
      even[k] = mix == 0 || k / kFramesPerThird == mix - 1;
    }
    Mix(SharesOf(even), even_mixes_[mix], static_cast<std::size_t>(area_.width));
  }
}

void FrameBlend::CopyFirstFrame(std::span<std::uint32_t> out) const {
  for (int row = 0; row < area_.height; ++row) {
    std::copy_n(PixelAt(*frames_[0], area_.left, area_.top + row), area_.width,
                out.begin() + std::ptrdiff_t{row} * area_.width);
  }
}

void FrameBlend::FindStretches(int row, const std::vector<int>& cuts,
                               std::map<std::vector<Group>, std::uint32_t>& groupings) {
  const int y = area_.top + row;
  for (std::size_t cut = 0; cut + 1 < cuts.size(); ++cut) {
    std::array<const std::uint32_t*, kFrameCount> rows;
    for (std::size_t k = 0; k < rows.size(); ++k) rows[k] = FramePixelAt(frames_, k, cuts[cut], y);
    const auto [first, end] = DifferingSpan(rows, cuts[cut + 1] - cuts[cut]);
    if (first >= end) continue;
    // The frames fall into groups, each read through its first frame.
    std::vector<Group> groups;
    for (std::size_t k = 0; k < rows.size(); ++k) {
      const auto same = std::find_if(groups.begin(), groups.end(), [&](Group group) {
        return SameColours(rows[group >> kFrameShift] + first, rows[k] + first, end - first);
      });
      if (same != groups.end()) {
        *same |= 1u << k;
      } else {
        groups.push_back(static_cast<std::uint32_t>(k) << kFrameShift | 1u << k);
      }
    }
    const auto [known, added] =
        groupings.try_emplace(groups, static_cast<std::uint32_t>(grouping_starts_.size() - 1));
    if (added) {
      groups_.insert(groups_.end(), groups.begin(), groups.end());
      grouping_starts_.push_back(static_cast<std::uint32_t>(groups_.size()));
    }
    stretches_.push_back({static_cast<std::uint16_t>(cuts[cut] + first - area_.left),
                          static_cast<std::uint16_t>(end - first), known->second});
  }
}

void FrameBlend::Blend(const FrameWeights& weights, std::span<std::uint32_t> out,
                       int stride) const {
  CheckWeights(weights);
  if (!studied_) throw std::logic_error("the frames are still being studied");
  if (area_.empty()) return;
  const auto rows_apart = static_cast<std::size_t>(stride);
  if (stride < area_.width ||
      out.size() <
          (static_cast<std::size_t>(area_.height) - 1) * rows_apart + std::size_t(area_.width)) {
    throw std::invalid_argument("no room for the mix");
  }
  Mix(SharesOf(even_mixes_.empty() ? FramesAlone(weights) : Decompose(weights)), out, rows_apart);
}

void FrameBlend::Mix(const Shares& shares, std::span<std::uint32_t> out,
                     std::size_t rows_apart) const {
  WeighGroups(shares);
  for (int row = 0; row < area_.height; ++row) {
    MixRow(row, out.subspan(static_cast<std::size_t>(row) * rows_apart,
                            static_cast<std::size_t>(area_.width)));
  }
}

void FrameBlend::WeighGroups(const Shares& shares) const {
  const GroupWeigher weigh(shares);
  const auto weighted = [](std::uint32_t frame, std::int32_t share) {
    return frame << kFrameShift | (static_cast<std::uint32_t>(share) & 0xFFFF);
  };
  std::size_t kept = 0;
  for (std::size_t grouping = 0; grouping + 1 < grouping_starts_.size(); ++grouping) {
    weighted_starts_[grouping] = static_cast<std::uint32_t>(kept);
    for (std::size_t g = grouping_starts_[grouping]; g < grouping_starts_[grouping + 1]; ++g) {
      const std::int32_t share = weigh(groups_[g] & kBelowFrame);
      weighted_[kept] = weighted(groups_[g] >> kFrameShift, share);
      // Kept without a branch: which groups have weight is anyone's guess.
      kept += share != 0;
    }
    for (std::size_t mix = kWholeCycle; mix < kSources; ++mix) {
      weighted_[kept] = weighted(static_cast<std::uint32_t>(mix), shares[mix]);
      kept += shares[mix] != 0;
    }
  }
  weighted_starts_.back() = static_cast<std::uint32_t>(kept);
}

void FrameBlend::MixRow(int row, std::span<std::uint32_t> out) const {
  const SrgbTables& tables = Tables();
  const int y = area_.top + row;
  RowAddresses rows;
  for (std::size_t k = 0; k < frames_.size(); ++k) {
    const Picture& frame = *frames_[k];
    const std::ptrdiff_t column_zero =
        std::ptrdiff_t{y - frame.box.top} * frame.RowStride() - frame.box.left;
    rows[k] = reinterpret_cast<std::uintptr_t>(frame.pixels.data()) +
              sizeof(std::uint32_t) * static_cast<std::uintptr_t>(column_zero);
  }
  for (std::size_t mix = 0; mix < even_mixes_.size(); ++mix) {
    rows[kWholeCycle + mix] =
        reinterpret_cast<std::uintptr_t>(even_mixes_[mix].data()) +
        sizeof(std::uint32_t) *
            static_cast<std::uintptr_t>(std::ptrdiff_t{row} * area_.width - area_.left);
  }
  for (std::uint32_t s = row_starts_[static_cast<std::size_t>(row)];
       s < row_starts_[static_cast<std::size_t>(row) + 1]; ++s) {
    const Stretch& stretch = stretches_[s];
    const std::uint32_t first = weighted_starts_[stretch.grouping];
    const StretchSources sources{rows, &weighted_[first],
                                 static_cast<int>(weighted_starts_[stretch.grouping + 1] - first)};
    MixStretch(tables, sources, area_.left + stretch.left, stretch.width, &out[stretch.left]);
  }
}
