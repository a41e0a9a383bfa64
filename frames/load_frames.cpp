// Filling the frame table: frame 0 goes on screen first, then each further frame is decoded and
// followed by one event pump, so the window opens after a single decode. A change of display scale
// puts the other frame set in the same holders.
#include <utility>

#include "frames/frame_set.h"
#include "shell/qov.h"

void QOV::LoadFrames() {
  FrameDecoder decoder(window_system_);
  decoder.Decode(holders_[0], 0, nullptr);
  Frames[0] = &Image(1);
  ShowPicture(*Frames[0]);
  for (int slot = 1; slot < kFrameCount; ++slot) {
    decoder.Decode(holders_[static_cast<std::size_t>(slot)], slot, Frames[0]);
    Frames[static_cast<std::size_t>(slot)] = &Image(slot + 1);
    PumpEvents();
  }
}

// Frames still waiting in the loading loop above are decoded here already, so the loop passes
// over them.
void QOV::ReplaceFrames(std::array<FrameHolder, kFrameCount> holders) {
  holders_ = std::move(holders);
  // Frames decoded before they came here are drawn over frame 0 in its new place.
  for (std::size_t slot = 1; slot < kFrameCount; ++slot) {
    if (holders_[slot].decoded) holders_[slot].picture.base = &holders_[0].picture;
  }
  FrameDecoder decoder(window_system_);
  decoder.Decode(holders_[0], 0, nullptr);
  for (int slot = 1; slot < kFrameCount; ++slot) {
    decoder.Decode(holders_[static_cast<std::size_t>(slot)], slot, &Image(1));
  }
}
