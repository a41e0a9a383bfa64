// A decoded frame: 512 × 384 pixels, held by one of the window's frame holders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr int kPictureWidth = 512;
inline constexpr int kPictureHeight = 384;

struct Picture {
  // Three bytes a pixel rather than four keeps the 18 frames 3.5 MB smaller.
  static constexpr int kBytesPerPixel = 3;

  // Row-major, each pixel's bytes in the order blue, green, red (SDL's BGR24).
  std::vector<std::uint8_t> pixels;

  // The pixel at (x, y) as 0xRRGGBB.
  std::uint32_t Rgb(int x, int y) const {
    const auto at = static_cast<std::size_t>((y * kPictureWidth + x) * kBytesPerPixel);
    return std::uint32_t{pixels[at + 2]} << 16 | std::uint32_t{pixels[at + 1]} << 8 | pixels[at];
  }
};
