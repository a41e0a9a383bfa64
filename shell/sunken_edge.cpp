// Colours of the sunken edge.
#include "shell/sunken_edge.h"

// The order of tests decides corners: in a 4×4 box, (0,3) gets kEdgeHighlight and (1,2)
// kEdgeLight.
std::optional<std::uint32_t> SunkenEdgeColor(int x, int y, int width, int height) {
  if (x == width - 1 || y == height - 1) return kEdgeHighlight;
  if (x == 0 || y == 0) return kEdgeShadow;
  if (x == width - 2 || y == height - 2) return kEdgeLight;
  if (x == 1 || y == 1) return kEdgeDarkShadow;
  return std::nullopt;
}
