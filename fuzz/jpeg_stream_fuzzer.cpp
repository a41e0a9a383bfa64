// Arbitrary bytes as one frame's JPEG stream, which reaches the decoder far more often than whole
// record sets do: the only allowed outcomes are FrameError and a 512 × 384 picture.
#include <cstdint>
#include <cstdlib>

#include "frames/jpeg_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  try {
    JpegDecoder decoder;
    const Picture picture = decoder.Decode(Bytes(bytes, size));
    if (picture.pixels.size() !=
        std::size_t{kPictureWidth} * kPictureHeight * Picture::kBytesPerPixel)
      std::abort();
  } catch (const FrameError&) {
  }
  return 0;
}
