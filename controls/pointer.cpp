// The pointer: its position sets the speed, or in scrub mode its vertical motion steps the frames.
#include "shell/qov.h"

void QOV::OnPointerMove(int /*buttons*/, int /*shift*/, float X, float Y) {
  if (nm == 0) {
    // Single precision, in this order: the pause grows with the distance from the top-left.
    const float pause = X * 30.0f * Y;
    k = pause;
  } else {
    k = 10'000;
    n = Y >= yyy ? StepForwardRequest : StepBackRequest;
    yyy = Y;
  }
}

// Entering scrub mode saves the run state; leaving it brings that state back.
void QOV::OnClick() {
  if (nm == 0) {
    n1 = n;
    mm1 = mm;
    m1 = m;
  }
  nm = (nm + 1) % 2;
  if (nm == 0) {
    n = n1;
    mm = mm1;
    m = m1;
  }
}

void QOV::OnDoubleClick() {
  EndProgram();
}
