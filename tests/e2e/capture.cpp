// Matching captures against the built-in frames.
#include "tests/e2e/capture.h"

#include "shell/picture_area.h"

const DecodedFrameSet& DecodedFrames() {
  static const DecodedFrameSet frames(BuiltInFrameRecords());
  return frames;
}

bool CaptureShows(const Capture& capture, int client_x, int client_y, const Picture& frame) {
  for (int y = 0; y < capture.height; ++y) {
    for (int x = 0; x < capture.width; ++x) {
      const int px = client_x + x - kBorderWidth, py = client_y + y - kBorderWidth;
      if (IsOverPicture(px, py) && capture.At(x, y) != frame.Rgb(px, py)) return false;
    }
  }
  return true;
}

int FrameIn(const Capture& capture) {
  if (capture.width != kClientWidth || capture.height != kClientHeight) return -1;
  for (int frame = 0; frame < kFrameCount; ++frame) {
    if (CaptureShows(capture, 0, 0, DecodedFrames()[std::size_t(frame)])) return frame;
  }
  return -1;
}
