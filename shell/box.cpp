// Box arithmetic and the search for the pixels that change.
#include "shell/box.h"

#include <algorithm>

Box Intersection(const Box& a, const Box& b) {
  const int left = std::max(a.left, b.left), top = std::max(a.top, b.top);
  const int right = std::min(a.left + a.width, b.left + b.width);
  const int bottom = std::min(a.top + a.height, b.top + b.height);
  // Right and bottom are exclusive. Widths held at 0 make boxes that do not meet empty: for
  // {0,0,4,4} and {6,0,4,4}, left is 6, right is 4, and the width is 0.
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

Box AlignedOutward(const Box& box, int unit) {
  if (box.empty()) return box;
  // Integer division truncates toward zero, so rounding down holds only for edges that are not
  // negative. For unit 8 and {3,5,10,2}, left and top are 0, right is 20/8*8 = 16, bottom is
  // 14/8*8 = 8.
  const int left = box.left / unit * unit, top = box.top / unit * unit;
  const int right = (box.left + box.width + unit - 1) / unit * unit;
  const int bottom = (box.top + box.height + unit - 1) / unit * unit;
  return {left, top, right - left, bottom - top};
}

std::vector<Box> Subtract(const Box& from, const Box& cut) {
  if (from.empty()) return {};
  const Box common = Intersection(from, cut);
  if (common.empty()) return {from};
  const int left = common.left, top = common.top;
  const int right = left + common.width, bottom = top + common.height;
  // The bands above and below span the whole width of from. The side bands cover only the common
  // rows, so no two pieces overlap.
  std::vector<Box> parts{
      {from.left, from.top, from.width, top - from.top},                 // above
      {from.left, bottom, from.width, from.top + from.height - bottom},  // below
      {from.left, top, left - from.left, bottom - top},                  // left of it
      {right, top, from.left + from.width - right, bottom - top},        // right of it
  };
  std::erase_if(parts, [](const Box& part) { return part.empty(); });
  return parts;
}

Box ChangedBox(std::span<const std::uint32_t> a, int a_stride, std::span<const std::uint32_t> b,
               int width, int height) {
  // These start inverted so that the first difference sets all four. Rows ascend, so bottom is
  // simply the latest y.
  int left = width, top = height, right = -1, bottom = -1;
  for (int y = 0; y < height; ++y) {
    const auto a_row = a.subspan(static_cast<std::size_t>(y) * static_cast<std::size_t>(a_stride));
    const auto b_row = b.subspan(static_cast<std::size_t>(y) * static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
      if (a_row[static_cast<std::size_t>(x)] == b_row[static_cast<std::size_t>(x)]) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = y;
    }
  }
  // right stays -1 only when no pixel differed.
  if (right < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}
