// Filling the frame table: frame 0 goes on screen first, then each further frame is decoded and
// followed by one event pump, so start-up waits for a single decode.
#include "frames/frame_set.h"
#include "shell/qov.h"

void QOV::LoadFrames() {
  JpegDecoder decoder;
  DecodeHolder(holders_[0], 0, decoder);  // normally decoded before the window opened
  Frames[0] = &Image(1);
  ShowPicture(*Frames[0]);
  for (int slot = 1; slot < kFrameCount; ++slot) {
    DecodeHolder(holders_[static_cast<std::size_t>(slot)], slot, decoder);
    Frames[static_cast<std::size_t>(slot)] = &Image(slot + 1);
    PumpEvents();
  }
}
