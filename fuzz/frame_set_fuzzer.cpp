// Arbitrary bytes as the stored frame records: reading them and decoding the frames may only end
// in FrameError or in frame 0 whole and 17 boxes inside it; a crash, leak, UB or any other
// exception is a bug.
#include <algorithm>
#include <cstdint>

#include "frames/frame_set.h"
#include "fuzz/record_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const Bytes data(bytes, size);
  try {
    CheckRecords(data, ReadFrameRecords(data, kFrameCount), kFrameCount);
  } catch (const FrameError&) {
  }
  try {
    const DecodedFrameSet frames(data, 1);
    Require(frames[0].base == nullptr && frames[0].pixels.size() == kPicturePixels);
    for (std::size_t frame = 1; frame < kFrameCount; ++frame) {
      const Picture& picture = frames[frame];
      const Box& box = picture.box;
      Require(picture.base == &frames[0]);
      Require(box.empty() ||
              (box.left >= 0 && box.top >= 0 && box.left + box.width <= kPictureWidth &&
               box.top + box.height <= kPictureHeight));
      Require(picture.pixels.size() == std::size_t(std::max(0, box.width * box.height)));
    }
  } catch (const FrameError&) {
  }
  return 0;
}
