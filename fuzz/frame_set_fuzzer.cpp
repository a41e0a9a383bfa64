// Arbitrary bytes as the stored frame records: reading them and decoding the frames may only end
// in FrameError or in 18 pictures of 512 × 384; a crash, leak, UB or any other exception is a bug.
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
    for (const Picture& picture : DecodeFrameSet(data)) {
      Require(picture.pixels.size() ==
              std::size_t{kPictureWidth} * kPictureHeight * Picture::kBytesPerPixel);
    }
  } catch (const FrameError&) {
  }
  return 0;
}
