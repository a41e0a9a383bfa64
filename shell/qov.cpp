// The window's shell operations: showing a picture, pumping events and ending the program.
#include "shell/qov.h"

#include <cassert>
#include <cstdlib>
#include <utility>

QOV::QOV(WindowSystem& window_system, std::array<Picture, kFrameCount> images)
    : window_system_(window_system), images_(std::move(images)) {}

const Picture& QOV::Image(int number) const {
  assert(number >= 1 && number <= kFrameCount);
  return images_[static_cast<std::size_t>(number - 1)];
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
