// A decoded frame: 512 × 384 pixels, held by one of the window's frame holders.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr int kPictureWidth = 512;
inline constexpr int kPictureHeight = 384;

struct Picture {
  // Row-major, one 0xXXRRGGBB word per pixel (SDL's ARGB8888 layout, alpha unused).
  std::vector<std::uint32_t> pixels;
};
