// Where the benchmarks put the pointer, in client-area pixels of the viewer's window.
#pragma once

#include <chrono>
#include <thread>

#include "shell/picture_area.h"
#include "tests/e2e/running_viewer.h"

// Moves the pointer to a pixel of the picture in two steps, so that a move is reported even if the
// pointer already rested there.
// The move takes effect when the pause running at the time ends, at the latest a second later (the
// starting pause), so wait for that.
inline void PointAtPicturePixel(RunningViewer& viewer, int px, int py) {
  viewer.x.MovePointer(viewer.window, kBorderWidth + px + 1, kBorderWidth + py + 1);
  viewer.x.MovePointer(viewer.window, kBorderWidth + px, kBorderWidth + py);
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
}
