// Filling the frame table: frame 0 goes on screen first, then one event pump per further frame.
#include "shell/qov.h"

void QOV::LoadFrames() {
  Frames[0] = &Image(1);
  ShowPicture(*Frames[0]);
  for (int slot = 1; slot < kFrameCount; ++slot) {
    Frames[static_cast<std::size_t>(slot)] = &Image(slot + 1);
    PumpEvents();
  }
}
