// JPEG decoding through the TurboJPEG API.
#include "frames/jpeg_decoder.h"

#include <turbojpeg.h>

#include <bit>
#include <string>

namespace {

// TurboJPEG takes the stream length as unsigned long.
unsigned long Size(Bytes stream) {
  return static_cast<unsigned long>(stream.size());
}

}  // namespace

JpegDecoder::JpegDecoder() : handle_(tjInitDecompress()) {
  // There is no handle yet, so the library's last error is asked for with null.
  if (!handle_)
    throw FrameError(std::string("cannot start the JPEG decoder: ") + tjGetErrorStr2(nullptr));
}

JpegDecoder::~JpegDecoder() {
  tjDestroy(handle_);
}

void JpegDecoder::CheckHeader(Bytes stream, Box size) {
  int width = 0;
  int height = 0;
  int subsampling = 0;
  int colorspace = 0;
  if (tjDecompressHeader3(handle_, stream.data(), Size(stream), &width, &height, &subsampling,
                          &colorspace) != 0) {
    throw FrameError(tjGetErrorStr2(handle_));
  }
  // A stream of any other size would not fit the rows laid out for the picture, so it is rejected
  // before decoding.
  if (width != size.width || height != size.height) {
    throw FrameError("picture is " + std::to_string(width) + " x " + std::to_string(height) +
                     ", not " + std::to_string(size.width) + " x " + std::to_string(size.height));
  }
}

void JpegDecoder::Decode(Bytes stream, Box size, std::span<std::uint32_t> pixels, int stride) {
  CheckHeader(stream, size);
  // The header check leaves a picture of at least one row.
  if (stride < size.width || pixels.size() < std::size_t(size.height - 1) * std::size_t(stride) +
                                                 std::size_t(size.width)) {
    throw FrameError("no room for a whole picture");
  }
  // Four bytes a pixel in the order that makes a native 32-bit value 0xXXRRGGBB.
  constexpr int kFormat = std::endian::native == std::endian::little ? TJPF_BGRX : TJPF_XRGB;
  // TurboJPEG takes the row pitch in bytes, hence stride × 4. TJFLAG_STOPONWARNING turns damage
  // the library could recover from into a failure.
  if (tjDecompress2(handle_, stream.data(), Size(stream),
                    reinterpret_cast<unsigned char*>(pixels.data()), size.width, stride * 4,
                    size.height, kFormat, TJFLAG_STOPONWARNING) != 0) {
    throw FrameError(tjGetErrorStr2(handle_));
  }
}
