// Arbitrary bytes as one frame's JPEG stream, which reaches the decoder far more often than whole
// record sets do: the only allowed outcomes are FrameError and a 512 × 384 picture.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "frames/jpeg_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  try {
    JpegDecoder decoder;
    std::vector<std::uint32_t> pixels(kPicturePixels);
    decoder.Decode(Bytes(bytes, size), kWholePicture, pixels);
  } catch (const FrameError&) {
  }
  return 0;
}
