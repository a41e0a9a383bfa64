// Decoding of the frame set.
#include "frames/frame_set.h"

#include <string>

#include "frames/jpeg_decoder.h"

std::array<Picture, kFrameCount> DecodeFrameSet(Bytes records) {
  const std::vector<Bytes> streams = ReadFrameRecords(records, kFrameCount);
  JpegDecoder decoder;
  std::array<Picture, kFrameCount> pictures;
  for (std::size_t frame = 0; frame < pictures.size(); ++frame) {
    try {
      pictures[frame] = decoder.Decode(streams[frame]);
    } catch (const FrameError& error) {
      throw FrameError("frame " + std::to_string(frame) + ": " + error.what());
    }
  }
  return pictures;
}
