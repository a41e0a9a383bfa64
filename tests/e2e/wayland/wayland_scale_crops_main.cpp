// Writes the crops of the Wayland window: in a headless sway at scale 1 and in one whose output is
// at scale 2 (2048 x 1536, so that 1024 x 768 logical remain), both stopped at the same frame.
// Usage: wayland_scale_crops OUT.png
#include <linux/input-event-codes.h>

#include <cstdio>
#include <exception>

#include "shell/picture_area.h"
#include "tests/e2e/scale_crops.h"
#include "tests/e2e/wayland/screenshot.h"
#include "tests/e2e/wayland/virtual_input.h"
#include "tests/e2e/wayland/wayland_viewer.h"

namespace {

// The client area as the output shows it, in its own pixels (twice as many each way at scale 2).
Capture ClientArea(const WaylandViewer& viewer) {
  return Screenshot(viewer.compositor, viewer.window.x, viewer.window.y, kClientWidth,
                    kClientHeight);
}

void StopAtCropFrame(VirtualInput& input, const WaylandViewer& viewer) {
  StopAt(
      kCropFrame, [&input](char key) { input.TypeKey(key == '/' ? KEY_SLASH : KEY_DOT); },
      [&viewer] { return FrameIn(ClientArea(viewer)); });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: wayland_scale_crops OUT.png\n");
    return 2;
  }
  try {
    PrivateCompositor ordinary, dense;
    dense.SetOutputScale(2);
    VirtualInput ordinary_input(ordinary), dense_input(dense);
    ordinary_input.MoveTo(0, 0);  // away from where the windows open
    dense_input.MoveTo(0, 0);
    const WaylandViewer one(ordinary), two(dense);
    StopAtCropFrame(ordinary_input, one);
    StopAtCropFrame(dense_input, two);
    WritePng(SideBySide(ClientArea(one), ClientArea(two)), argv[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "wayland_scale_crops: %s\n", error.what());
    return 1;
  }
}
