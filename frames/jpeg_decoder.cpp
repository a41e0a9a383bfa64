// JPEG decoding through the TurboJPEG API.
#include "frames/jpeg_decoder.h"

#include <turbojpeg.h>

#include <string>

namespace {

unsigned long Size(Bytes stream) {
  return static_cast<unsigned long>(stream.size());
}

}  // namespace

JpegDecoder::JpegDecoder() : handle_(tjInitDecompress()) {
  if (!handle_)
    throw FrameError(std::string("cannot start the JPEG decoder: ") + tjGetErrorStr2(nullptr));
}

JpegDecoder::~JpegDecoder() {
  tjDestroy(handle_);
}

void JpegDecoder::CheckHeader(Bytes stream) {
  int width = 0;
  int height = 0;
  int subsampling = 0;
  int colorspace = 0;
  if (tjDecompressHeader3(handle_, stream.data(), Size(stream), &width, &height, &subsampling,
                          &colorspace) != 0) {
    throw FrameError(tjGetErrorStr2(handle_));
  }
  if (width != kPictureWidth || height != kPictureHeight) {
    throw FrameError("picture is " + std::to_string(width) + " x " + std::to_string(height) +
                     ", not 512 x 384");
  }
}

Picture JpegDecoder::Decode(Bytes stream) {
  CheckHeader(stream);
  Picture picture;
  picture.pixels.resize(std::size_t{kPictureWidth * kPictureHeight * Picture::kBytesPerPixel});
  if (tjDecompress2(handle_, stream.data(), Size(stream), picture.pixels.data(), kPictureWidth,
                    kPictureWidth * Picture::kBytesPerPixel, kPictureHeight, TJPF_BGR,
                    TJFLAG_STOPONWARNING) != 0) {
    throw FrameError(tjGetErrorStr2(handle_));
  }
  return picture;
}
