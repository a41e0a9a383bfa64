// Checking and decoding the frame set.
#include "frames/frame_set.h"

#include <string>

namespace {

[[noreturn]] void RethrowNaming(int frame, const FrameError& error) {
  throw FrameError("frame " + std::to_string(frame) + ": " + error.what());
}

}  // namespace

std::array<FrameHolder, kFrameCount> PrepareFrameHolders(Bytes records) {
  const std::vector<Bytes> streams = ReadFrameRecords(records, kFrameCount);
  JpegDecoder decoder;
  std::array<FrameHolder, kFrameCount> holders;
  for (int frame = 0; frame < kFrameCount; ++frame) {
    FrameHolder& holder = holders[static_cast<std::size_t>(frame)];
    holder.stream = streams[static_cast<std::size_t>(frame)];
    try {
      decoder.CheckHeader(holder.stream);
    } catch (const FrameError& error) {
      RethrowNaming(frame, error);
    }
  }
  DecodeHolder(holders[0], 0, decoder);
  return holders;
}

void DecodeHolder(FrameHolder& holder, int frame, JpegDecoder& decoder) {
  if (!holder.picture.pixels.empty()) return;
  try {
    holder.picture = decoder.Decode(holder.stream);
  } catch (const FrameError& error) {
    RethrowNaming(frame, error);
  }
}

std::array<Picture, kFrameCount> DecodeFrameSet(Bytes records) {
  auto holders = PrepareFrameHolders(records);
  JpegDecoder decoder;
  std::array<Picture, kFrameCount> pictures;
  for (int frame = 0; frame < kFrameCount; ++frame) {
    auto& holder = holders[static_cast<std::size_t>(frame)];
    DecodeHolder(holder, frame, decoder);
    pictures[static_cast<std::size_t>(frame)] = std::move(holder.picture);
  }
  return pictures;
}
