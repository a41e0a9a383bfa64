// The frame set for another display scale, decoded a frame at a time while the set in use stays on
// screen: the window decodes one between its other duties, so that no input waits for all 18, and
// hands the set to the frame table once the last is done.
#pragma once

#include <array>

#include "frames/frame_set.h"

class FrameSetSwitch {
 public:
  // Checks the records of the set drawn for `scale`; the frames are decoded into `store`. Throws
  // FrameError naming the first bad frame.
  FrameSetSwitch(Bytes records, int scale, PixelStore& store);

  int scale() const { return scale_; }

  // Decodes the next frame, if any is left; true once every frame is decoded.
  bool DecodeNext();
  bool decoded() const { return next_ == kFrameCount; }

  // The decoded set, for QOV::ReplaceFrames; once.
  std::array<FrameHolder, kFrameCount> Take() { return std::move(holders_); }

 private:
  int scale_;
  std::array<FrameHolder, kFrameCount> holders_;
  FrameDecoder decoder_;
  int next_ = 0;  // the frame to decode next
};
