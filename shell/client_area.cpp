// The blank client area with the picture area's edge drawn.
#include "shell/client_area.h"

#include "shell/picture_area.h"
#include "shell/sunken_edge.h"

namespace {

constexpr int kPictureAreaHeight = 768;  // only the top kClientHeight rows lie inside the window

}  // namespace

std::vector<std::uint8_t> BlankClientArea() {
  std::vector<std::uint8_t> pixels(kClientWidth * kClientHeight * Picture::kBytesPerPixel, 0);
  for (int y = 0; y < kClientHeight; ++y) {
    for (int x = 0; x < kClientWidth; ++x) {
      if (auto color = SunkenEdgeColor(x, y, kClientWidth, kPictureAreaHeight)) {
        const auto at = static_cast<std::size_t>((y * kClientWidth + x) * Picture::kBytesPerPixel);
        pixels[at] = static_cast<std::uint8_t>(*color);
        pixels[at + 1] = static_cast<std::uint8_t>(*color >> 8);
        pixels[at + 2] = static_cast<std::uint8_t>(*color >> 16);
      }
    }
  }
  return pixels;
}
