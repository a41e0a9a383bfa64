// Checking and decoding the frame set.
#include "frames/frame_set.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

// Puts the frame number in front of a decoder message, which does not name the frame on its own.
[[noreturn]] void RethrowNaming(int frame, const FrameError& error) {
  throw FrameError("frame " + std::to_string(frame) + ": " + error.what());
}

}  // namespace

void ForgetPages(Bytes records) {
  // Looked up once, on the first call.
  static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(records.data());
  // Rounds the start up and the end down to page boundaries, so only pages lying wholly inside the
  // records are dropped. With 4096-byte pages, 10000 bytes starting at 5000 give the range 8192 to
  // 12288, one page.
  const std::uintptr_t first = (start + page - 1) / page * page;
  const std::uintptr_t end = (start + records.size()) / page * page;
  // When the records do not cover a whole page, nothing is advised.
  if (first < end) madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
}

std::array<FrameHolder, kFrameCount> PrepareFrameHolders(Bytes records, int scale) {
  // Any bad marker or length throws here, before any JPEG header is read.
  const std::vector<Bytes> streams = ReadFrameRecords(records, kFrameCount);
  JpegDecoder decoder;
  std::array<FrameHolder, kFrameCount> holders;
  for (int frame = 0; frame < kFrameCount; ++frame) {
    FrameHolder& holder = holders[static_cast<std::size_t>(frame)];
    holder.stream = streams[static_cast<std::size_t>(frame)];
    holder.picture.box = WholePicture(scale);
    try {
      // Reads headers only; the pixels are decoded later by FrameDecoder.
      decoder.CheckHeader(holder.stream, holder.picture.box);
    } catch (const FrameError& error) {
      RethrowNaming(frame, error);
    }
  }
  return holders;
}

void FrameDecoder::Decode(FrameHolder& holder, int frame, const Picture* base) {
  // A holder that is already decoded is left as it is, which lets a later pass skip frames decoded
  // earlier.
  if (holder.decoded) return;
  const Box whole = holder.picture.box;
  try {
    if (!base) {
      // Frame 0 is decoded straight into store memory, whose rows may be wider than the picture.
      const PictureRoom room = store_.AllocateWhole(whole);
      jpeg_.Decode(holder.stream, whole, room.pixels, room.stride);
      // Row by row: whatever lies between the rows is not the picture's.
      for (int y = 0; y < whole.height; ++y) {
        store_.ToDisplayFormat(room.pixels.subspan(std::size_t(y) * std::size_t(room.stride),
                                                   std::size_t(whole.width)));
      }
      holder.picture = Picture{nullptr, whole, room.pixels, room.stride};
    } else {
      // The scratch buffer is reused from frame to frame. Every frame of a set has the same whole
      // box, so it grows only once.
      whole_.resize(whole.Area());
      jpeg_.Decode(holder.stream, whole, whole_);
      store_.ToDisplayFormat(whole_);
      // A detailed frame's box lies on whole picture pixels, so that its edges are whole pixels of
      // the window's logical size too. The pixels it takes in beyond the changes equal the base.
      const int scale = whole.width / kPictureWidth;
      const Box box = AlignedOutward(
          ChangedBox(base->pixels, base->RowStride(), whole_, whole.width, whole.height), scale);
      const std::span<std::uint32_t> pixels = store_.AllocatePixels(box.Area());
      // Copies the box out of the whole frame one row at a time, packing the rows with no gap.
      for (int y = 0; y < box.height; ++y) {
        const auto from = whole_.begin() + (box.top + y) * whole.width + box.left;
        std::copy_n(from, box.width, pixels.begin() + y * box.width);
      }
      holder.picture = Picture{base, box, pixels};
    }
  } catch (const FrameError& error) {
    RethrowNaming(frame, error);
  }
  // Set only after success; a throw leaves the holder undecoded and its picture as it was.
  holder.decoded = true;
}

DecodedFrameSet::DecodedFrameSet(Bytes records, int scale)
    : holders_(PrepareFrameHolders(records, scale)) {
  // Frame 0 is decoded first because every other frame is cut against its picture.
  FrameDecoder decoder(store_);
  decoder.Decode(holders_[0], 0, nullptr);
  for (std::size_t frame = 1; frame < holders_.size(); ++frame) {
    decoder.Decode(holders_[frame], static_cast<int>(frame), &holders_[0].picture);
  }
}
