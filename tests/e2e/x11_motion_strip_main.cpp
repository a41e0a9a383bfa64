// Writes strips of what the X11 window shows at speed: consecutive captures of the moving part of
// the picture with the pointer at the top-left, in the middle and at the bottom-right, a row each.
// Usage: x11_motion_strip OUT.png
#include <cstdio>
#include <exception>
#include <thread>

#include "shell/picture_area.h"
#include "tests/e2e/private_x_server.h"
#include "tests/e2e/running_viewer.h"
#include "tests/e2e/scale_crops.h"

namespace {

constexpr int kCaptures = 6;
// The part of the picture where the frames differ, with a margin: the engine's moving parts.
constexpr Box kMoving{150, 40, 204, 320};
constexpr int kGap = 4;

struct Position {
  int px, py;
};

void CopyInto(Capture& strip, const Capture& window, int left, int top) {
  for (int y = 0; y < kMoving.height; ++y) {
    for (int x = 0; x < kMoving.width; ++x) {
      strip.pixels[std::size_t((top + y) * strip.width + left + x)] =
          window.At(kMoving.left + kBorderWidth + x, kMoving.top + kBorderWidth + y);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: x11_motion_strip OUT.png\n");
    return 2;
  }
  try {
    PrivateXServer server;
    RunningViewer viewer({{"DISPLAY", server.name()}});
    const Position positions[] = {{0, 0}, {256, 192}, {511, 383}};
    Capture strip;
    strip.width = kCaptures * (kMoving.width + kGap) - kGap;
    strip.height = 3 * (kMoving.height + kGap) - kGap;
    strip.pixels.assign(std::size_t(strip.width * strip.height), 0x808080);
    int row = 0;
    for (const Position& at : positions) {
      viewer.x.MovePointer(viewer.window, kBorderWidth + at.px + 1, kBorderWidth + at.py + 1);
      viewer.x.MovePointer(viewer.window, kBorderWidth + at.px, kBorderWidth + at.py);
      std::this_thread::sleep_for(std::chrono::milliseconds(1200));
      for (int column = 0; column < kCaptures; ++column) {
        // One capture a refresh, as nearly as the capture allows.
        const auto next = std::chrono::steady_clock::now() + std::chrono::microseconds(16'667);
        CopyInto(strip, viewer.x.Grab(viewer.window), column * (kMoving.width + kGap),
                 row * (kMoving.height + kGap));
        std::this_thread::sleep_until(next);
      }
      ++row;
    }
    WritePng(strip, argv[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "x11_motion_strip: %s\n", error.what());
    return 1;
  }
}
