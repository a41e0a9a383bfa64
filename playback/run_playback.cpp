// The playback loop: load the frames, then step, show and pause, one tick after another, forever.
#include "shell/qov.h"

void QOV::RunPlayback() {
  LoadFrames();
  // Only these two are reset: whatever else a handler wrote during loading stands.
  n = Running;
  k = 1'000'000;
  for (;;) {
    StepFrame();
    ShowPicture(*Frames[static_cast<std::size_t>(l)]);
    Pause(k);
  }
}
