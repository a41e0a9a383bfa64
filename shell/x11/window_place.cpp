// Centring the window on one monitor.
#include "shell/x11/window_place.h"

#include <algorithm>

Box CentredPlace(std::span<const Box> monitors, const Box& screen, int pointer_x, int pointer_y,
                 int width, int height) {
  // With no monitor holding the pointer, the first monitor is used, or the screen where the list
  // is empty.
  const Box* on = monitors.empty() ? &screen : &monitors.front();
  for (const Box& monitor : monitors) {
    if (monitor.Contains(pointer_x, pointer_y)) {
      on = &monitor;
      break;
    }
  }
  // For example, an 800-wide window on a 1920-wide monitor goes 560 in. A window wider than the
  // monitor is clamped to its left edge.
  return {on->left + std::max(0, (on->width - width) / 2),
          on->top + std::max(0, (on->height - height) / 2), width, height};
}
