// The 18 frames: taken from their stored records, checked, and decoded into a pixel store with
// frame 0 whole and every other frame as the box where it differs from frame 0. The program holds
// two sets of the same frames: one for ordinary screens (scale 1, 512 × 384) and one for screens of
// two display pixels a picture pixel (scale 2, 1024 × 768); only the set in use is decoded.
#pragma once

#include <array>
#include <vector>

#include "frames/frame_records.h"
#include "frames/jpeg_decoder.h"
#include "shell/pixel_store.h"
#include "shell/qov.h"

// Checks all 18 records of the set drawn for `scale` and reads every stream's headers, decoding
// nothing, so that a damaged record stops the viewer before its window opens. Each holder's
// picture box is the whole picture its stream decodes to. Throws FrameError naming the first bad
// frame.
std::array<FrameHolder, kFrameCount> PrepareFrameHolders(Bytes records, int scale);

// Decodes frame holders into a pixel store, in the store's display format.
class FrameDecoder {
 public:
  explicit FrameDecoder(PixelStore& store) : store_(store) {}

  // Decodes the holder of `frame` unless it is decoded already: whole when there is no base,
  // otherwise as the box where it differs from the base (frame 0's picture, decoded before).
  // Throws FrameError naming the frame.
  void Decode(FrameHolder& holder, int frame, const Picture* base);

 private:
  PixelStore& store_;
  JpegDecoder jpeg_;
  std::vector<std::uint32_t> whole_;  // a frame before it is cut to its box
};

// All 18 frames decoded at once, in memory of their own: for the tools and the tests.
class DecodedFrameSet {
 public:
  DecodedFrameSet(Bytes records, int scale);
  DecodedFrameSet(const DecodedFrameSet&) = delete;  // the frames point at frame 0
  DecodedFrameSet& operator=(const DecodedFrameSet&) = delete;

  const Picture& operator[](std::size_t frame) const { return holders_[frame].picture; }

 private:
  HeapPixelStore store_;
  std::array<FrameHolder, kFrameCount> holders_;
};

// The records of the set drawn for `scale` (1 or 2) built into the program.
Bytes BuiltInFrameRecords(int scale);

// Lets the memory pages that hold nothing but `records` go, for now: records built into the
// program, read-only, which come back from its file should they be read again. Not for records
// anywhere else, whose pages would come back empty.
void ForgetPages(Bytes records);
