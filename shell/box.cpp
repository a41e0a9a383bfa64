// Box arithmetic and the search for the pixels that change.
#include "shell/box.h"

#include <algorithm>

Box Union(const Box& a, const Box& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  const int left = std::min(a.left, b.left), top = std::min(a.top, b.top);
  const int right = std::max(a.left + a.width, b.left + b.width);
  const int bottom = std::max(a.top + a.height, b.top + b.height);
  return {left, top, right - left, bottom - top};
}

std::vector<Box> Subtract(const Box& from, const Box& cut) {
  const int left = std::max(from.left, cut.left), top = std::max(from.top, cut.top);
  const int right = std::min(from.left + from.width, cut.left + cut.width);
  const int bottom = std::min(from.top + from.height, cut.top + cut.height);
  if (from.empty()) return {};
  if (left >= right || top >= bottom) return {from};  // they do not meet
  std::vector<Box> parts{
      {from.left, from.top, from.width, top - from.top},                 // above
      {from.left, bottom, from.width, from.top + from.height - bottom},  // below
      {from.left, top, left - from.left, bottom - top},                  // left of it
      {right, top, from.left + from.width - right, bottom - top},        // right of it
  };
  std::erase_if(parts, [](const Box& part) { return part.empty(); });
  return parts;
}

Box ChangedBox(std::span<const std::uint32_t> a, std::span<const std::uint32_t> b, int width,
               int height) {
  int left = width, top = height, right = -1, bottom = -1;
  for (int y = 0; y < height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (int x = 0; x < width; ++x) {
      if (a[row + static_cast<std::size_t>(x)] == b[row + static_cast<std::size_t>(x)]) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = y;
    }
  }
  if (right < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}
