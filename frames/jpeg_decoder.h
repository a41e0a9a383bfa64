// Decoding of the frames' JPEG streams with libjpeg-turbo.
#pragma once

#include <cstdint>
#include <span>

#include "frames/frame_records.h"
#include "shell/picture.h"

class JpegDecoder {
 public:
  JpegDecoder();
  ~JpegDecoder();
  JpegDecoder(const JpegDecoder&) = delete;
  JpegDecoder& operator=(const JpegDecoder&) = delete;

  // Decodes a stream whose picture is `size` into size.height rows of size.width pixels, each
  // 0xXXRRGGBB, the rows `stride` pixels apart. Any other size, and any damage the decoder notices
  // (even one it could paper over), throws FrameError with the decoder's message.
  void Decode(Bytes stream, Box size, std::span<std::uint32_t> pixels, int stride);
  // The same, into rows that follow each other with no gap.
  void Decode(Bytes stream, Box size, std::span<std::uint32_t> pixels) {
    Decode(stream, size, pixels, size.width);
  }

  // Reads the stream's headers only and checks that its picture is `size`, throwing as Decode does.
  void CheckHeader(Bytes stream, Box size);

 private:
  void* handle_;
};
