// The mix of the frames that were current during one screen refresh: each weighted by how long it
// was current and averaged in linear light, as a camera's open shutter blurs what moves.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "shell/box.h"
#include "shell/picture.h"
#include "shell/tick_run.h"

class FrameBlend {
 public:
  // Each frame's share of a mix and, after them, the even mixes' (of the whole cycle and of each
  // third of it): whole numbers that add up to a fixed unit. A frame's share is negative where an
  // even mix holds more of it than the mix wants.
  using Shares = std::array<std::int32_t, kFrameCount + 4>;

  // Whether the frame set is studied at once, or a few rows a call to Study.
  enum class Studied { AtOnce, InSteps };

  // Studies the frame set once: frame 0 whole, every other frame based on it. Finds where the
  // frames differ at all and, along short stretches of each row, which of them are the same there,
  // so that a mix reads each different picture once. Throws std::invalid_argument for a frame
  // that is not based on frame 0.
  explicit FrameBlend(const std::array<const Picture*, kFrameCount>& frames,
                      Studied studied = Studied::AtOnce);

  // Goes on with the study for up to `rows` rows of the area, then makes the even mixes; true once
  // the study is done, which Blend needs.
  bool Study(int rows);
  bool studied() const { return studied_; }

  // The box (picture coordinates) outside which every frame equals frame 0: the union of the
  // frames' boxes.
  Box area() const { return area_; }

  // Writes frame 0's pixels of the area into `out`, rows area().width pixels apart: what Blend
  // expects to find where the frames agree.
  void CopyFirstFrame(std::span<std::uint32_t> out) const;

  // Writes the mix for `weights` (none negative, at least one positive) into `out`: area().height
  // rows of area().width pixels, rows `stride` pixels apart, which already hold frame 0 there or an
  // earlier mix. Only the colours of pixels where the frames differ are written, within a level of
  // the exact mix (two where even mixes of the frames stand in for most of them); a frame with all
  // the weight comes out unchanged. Throws std::invalid_argument for weights or room that break
  // those terms. Not for two threads at once.
  void Blend(const FrameWeights& weights, std::span<std::uint32_t> out, int stride) const;

 private:
  // Pixels of one row where the frames differ, at most a few, mixed with one grouping of the
  // frames; inside or outside each frame's box as a whole.
  struct Stretch {
    std::uint16_t left;      // from the area's left edge
    std::uint16_t width;     // pixels
    std::uint32_t grouping;  // which frames are the same along it
  };
  // Frames that are the same along a stretch: the frame read for all of them in the top byte, a
  // bit for each of them below.
  using Group = std::uint32_t;
  // A group in a mix: the frame read in the top byte (or an even mix), the group's summed share in
  // the low 16 bits, signed.
  using WeightedFrame = std::uint32_t;

  // Adds the stretches of `row` (from the area's top) between the `cuts`, each grouping kept once:
  // `groupings` tells the number of each one kept so far.
  void FindStretches(int row, const std::vector<int>& cuts,
                     std::map<std::vector<Group>, std::uint32_t>& groupings);
  void MakeEvenMixes();
  void Mix(const Shares& shares, std::span<std::uint32_t> out, std::size_t rows_apart) const;
  // Fills `weighted_` for a mix of `shares`: only the groups and even mixes with any weight.
  void WeighGroups(const Shares& shares) const;
  void MixRow(int row, std::span<std::uint32_t> out) const;

  std::array<const Picture*, kFrameCount> frames_;
  Box area_;
  // While the study goes on: where each row is cut into stretches, the groupings kept so far, and
  // the rows studied.
  std::vector<int> cuts_;
  std::map<std::vector<Group>, std::uint32_t> groupings_;
  int rows_studied_ = 0;
  bool studied_ = false;
  std::vector<Stretch> stretches_;              // row after row, left to right
  std::vector<std::uint32_t> row_starts_;       // the first stretch of each row, and one past
  std::vector<Group> groups_;                   // the groupings, one after the other
  std::vector<std::uint32_t> grouping_starts_;  // the first group of each, and one past
  // Even mixes over the area, which stand in for most of their frames where those had nearly the
  // same time: of the whole cycle, then of its thirds, as many as their memory allows.
  std::vector<std::vector<std::uint32_t>> even_mixes_;
  // The same for the mix being made.
  mutable std::vector<WeightedFrame> weighted_;
  mutable std::vector<std::uint32_t> weighted_starts_;
};
