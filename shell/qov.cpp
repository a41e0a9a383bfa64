// The window's shell operations: showing a picture, pumping events and ending the program.
#include "shell/qov.h"

#include <cassert>
#include <cstdlib>
#include <utility>

QOV::QOV(WindowSystem& window_system, std::array<FrameHolder, kFrameCount> holders)
    : window_system_(window_system), holders_(std::move(holders)) {
  window_system_.Attach(*this);
}

const Picture& QOV::Image(int number) const {
  assert(number >= 1 && number <= kFrameCount);
  return holders_[static_cast<std::size_t>(number - 1)].picture;
}

void QOV::ShowPicture(const Picture& picture) {
  window_system_.Present(picture);
}

void QOV::PumpEvents() {
  window_system_.DispatchPending(*this);
}

void QOV::EndProgram() {
  window_system_.End();
  std::abort();  // not reached: End never returns, but the compiler cannot see through the call
}
