// Matching captures against the built-in frames.
#include "tests/e2e/capture.h"

#include <thread>

#include "shell/picture_area.h"
#include "shell/sunken_edge.h"

namespace {

// The scale a capture of the whole client area was taken at, 1 or 2; 0 for any other size.
int ScaleOf(const Capture& capture) {
  // Both width and height must match exactly, so a cropped or differently sized capture gives 0
  // and is never matched.
  for (int scale : {1, 2}) {
    if (capture.width == kClientWidth * scale && capture.height == kClientHeight * scale) {
      return scale;
    }
  }
  return 0;
}

}  // namespace

// Each set is a function-local static, decoded on first use and then reused. Any scale other than
// 1 gets the scale-2 set.
const DecodedFrameSet& DecodedFrames(int scale) {
  static const DecodedFrameSet ordinary(BuiltInFrameRecords(1), 1);
  if (scale == 1) return ordinary;
  static const DecodedFrameSet detailed(BuiltInFrameRecords(2), 2);
  return detailed;
}

bool CaptureShows(const Capture& capture, int client_x, int client_y, const Picture& frame) {
  // The scale comes from the full box width; a box twice kPictureWidth wide gives 2, which also
  // doubles the border.
  const Box whole = frame.base ? frame.base->box : frame.box;
  const int scale = whole.width / kPictureWidth;
  const int border = kBorderWidth * scale;
  for (int y = 0; y < capture.height; ++y) {
    for (int x = 0; x < capture.width; ++x) {
      // Capture pixel (x, y) lies at client (client_x + x, client_y + y), and picture pixels start
      // one border in. Pixels outside the box are skipped, so a capture covering no picture pixel
      // counts as a match.
      const int px = client_x + x - border, py = client_y + y - border;
      if (whole.Contains(px, py) && capture.At(x, y) != frame.Rgb(px, py)) return false;
    }
  }
  return true;
}

int FrameIn(const Capture& capture) {
  const int scale = ScaleOf(capture);
  if (scale == 0) return -1;
  // Frames are tried from 0 upward, and the first match wins. The capture is the whole client
  // area, so its origin is client (0, 0).
  for (int frame = 0; frame < kFrameCount; ++frame) {
    if (CaptureShows(capture, 0, 0, DecodedFrames(scale)[std::size_t(frame)])) return frame;
  }
  return -1;
}

bool WaitForFrame(const std::function<int()>& shown, int frame, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // shown is checked before the deadline, so a frame already on screen returns true even with a
  // zero timeout. Polling is every 2 ms.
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
    // -1 means nothing recognisable, so it is not taken as a different frame, and the wait goes
    // on.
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
    // Any change restarts the quiet period, and -1 never counts as stable. With quiet at 150 ms,
    // one frame must be seen on polls spanning 150 ms. Otherwise the result is -1 at the deadline.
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
  const int scale = ScaleOf(capture);
  if (scale == 0) return false;
  for (int y = 0; y < capture.height; ++y) {
    for (int x = 0; x < capture.width; ++x) {
      // Edge colours are looked up at unscaled coordinates, so at scale 2 each one covers a 2 x 2
      // block. Pixels with no edge colour are not checked. The mask keeps the low 24 bits to match
      // the 0x00RRGGBB capture.
      const auto edge = SunkenEdgeColor(x / scale, y / scale, kClientWidth, kPictureAreaHeight);
      if (edge && capture.At(x, y) != (*edge & 0xFFFFFF)) return false;
    }
  }
  return true;
}
