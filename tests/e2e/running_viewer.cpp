// The running viewer seen through its window.
#include "tests/e2e/running_viewer.h"

#include <stdexcept>
#include <thread>

#include "frames/frame_set.h"
#include "shell/picture_area.h"

const std::array<Picture, kFrameCount>& DecodedFrames() {
  static const auto frames = DecodeFrameSet(BuiltInFrameRecords());
  return frames;
}

namespace {

bool Shows(const Capture& capture, const Picture& frame) {
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) {
      const std::uint32_t expected = frame.pixels[std::size_t(y * kPictureWidth + x)] & 0xFFFFFF;
      if (capture.At(x + kBorderWidth, y + kBorderWidth) != expected) return false;
    }
  }
  return true;
}

}  // namespace

int FrameIn(const Capture& capture) {
  if (capture.width != kClientWidth || capture.height != kClientHeight) return -1;
  for (int frame = 0; frame < kFrameCount; ++frame) {
    if (Shows(capture, DecodedFrames()[std::size_t(frame)])) return frame;
  }
  return -1;
}

RunningViewer::RunningViewer(const std::map<std::string, std::string>& environment)
    : process(environment) {
  DecodedFrames();
  window = x.WaitForWindow(process.pid(), 5s);
  if (!window) throw std::runtime_error("the viewer's window did not appear: " + process.Stderr());
  x.Focus(window);
}

int RunningViewer::ShownFrame() { return FrameIn(x.Grab(window)); }

bool RunningViewer::WaitForFrame(int frame, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (ShownFrame() != frame) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

int RunningViewer::WaitForFrameOtherThan(int frame, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const int shown = ShownFrame();
    if (shown != frame && shown != -1) return shown;
    if (std::chrono::steady_clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(2ms);
  }
}

void RunningViewer::Type(KeySym key) { x.PressKey(key); }
