// Decoding the other frame set, one frame a call.
#include "frames/frame_set_switch.h"

FrameSetSwitch::FrameSetSwitch(Bytes records, int scale, PixelStore& store)
    : scale_(scale), holders_(PrepareFrameHolders(records, scale)), decoder_(store) {}

// Once every frame is done, further calls decode nothing and keep returning true.
bool FrameSetSwitch::DecodeNext() {
  if (next_ < kFrameCount) {
    const auto frame = static_cast<std::size_t>(next_);
    // Frame 0 is decoded without a base, and each later frame against frame 0.
    decoder_.Decode(holders_[frame], next_, next_ == 0 ? nullptr : &holders_[0].picture);
    ++next_;
  }
  return next_ == kFrameCount;
}
