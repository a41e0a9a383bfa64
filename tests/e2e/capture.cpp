// Matching captures against the built-in frames.
#include "tests/e2e/capture.h"

#include <thread>

#include "shell/picture_area.h"
#include "shell/sunken_edge.h"

const DecodedFrameSet& DecodedFrames() {
  static const DecodedFrameSet frames(BuiltInFrameRecords(1), 1);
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

bool WaitForFrame(const std::function<int()>& shown, int frame, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (shown() != frame) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

int WaitForFrameOtherThan(const std::function<int()>& shown, int frame,
                          std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const int now_shown = shown();
    if (now_shown != frame && now_shown != -1) return now_shown;
    if (std::chrono::steady_clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

int WaitForStableFrame(const std::function<int()>& shown, std::chrono::milliseconds quiet,
                       std::chrono::milliseconds timeout) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + timeout;
  int frame = shown();
  auto since = Clock::now();
  while (Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const int now_shown = shown();
    const auto now = Clock::now();
    if (now_shown != frame) {
      frame = now_shown;
      since = now;
    } else if (frame != -1 && now - since >= quiet) {
      return frame;
    }
  }
  return -1;
}

bool HasSunkenEdge(const Capture& capture) {
  if (capture.width != kClientWidth || capture.height != kClientHeight) return false;
  for (int y = 0; y < capture.height; ++y) {
    for (int x = 0; x < capture.width; ++x) {
      const auto edge = SunkenEdgeColor(x, y, kClientWidth, kPictureAreaHeight);
      if (edge && capture.At(x, y) != (*edge & 0xFFFFFF)) return false;
    }
  }
  return true;
}
