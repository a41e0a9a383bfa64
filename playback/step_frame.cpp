// The six step rules of one tick, tested in order; each sees what the rules before it left.
#include "shell/qov.h"

namespace {

// l never leaves 0 … 17 because every step adds a non-negative amount before the remainder.
int Advance(int frame, int amount) {
  return (frame + amount) % kFrameCount;
}

}  // namespace

void QOV::StepFrame() {
  if (n == ReverseRequest) {
    l = Advance(l, 17);
    mm = 0;
    m = 1;
    n = Running;
  }
  if (n == ForwardRequest) {
    l = Advance(l, 1);
    m = 0;
    mm = 1;
    n = Running;
  }
  if (n == StepBackRequest) {
    l = Advance(l, 17 + m + mm);  // a set direction flag cancels the step: the run just stops
    mm = 0;
    m = 0;
    n = Stopped;
  }
  if (n == StepForwardRequest) {
    l = Advance(l, 1 - m - mm);
    mm = 0;
    m = 0;
    n = Stopped;
  }
  l = Advance(l, SteadyStep());
}

// The last two rules, which alone act on a tick with no command pending, the same way every tick:
// a running n steps forward unless the reverse flag is set, the reverse flag steps back.
int QOV::SteadyStep() const {
  int step = 0;
  if (n != Stopped && m == 0) step += n;
  if (m == 1) step += 17;
  return step % kFrameCount;
}
