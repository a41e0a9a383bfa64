// Rectangles of the picture: where a frame differs from the frame it is drawn over.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

struct Box {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  bool empty() const { return width <= 0 || height <= 0; }
  // The number of pixels inside; 0 when empty.
  std::size_t Area() const {
    return empty() ? 0 : static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  }
  bool Contains(int x, int y) const {
    return x >= left && x < left + width && y >= top && y < top + height;
  }
  bool operator==(const Box&) const = default;
};

// The smallest box holding `box` (whose edges are not negative) with every edge on a multiple of
// `unit`; empty stays empty.
Box AlignedOutward(const Box& box, int unit);

// The part the two have in common; empty where they do not meet.
Box Intersection(const Box& a, const Box& b);

// The parts of `from` outside `cut`, as at most four boxes that do not overlap.
std::vector<Box> Subtract(const Box& from, const Box& cut);

// The smallest box holding every pixel where the two pictures of width × height differ; empty when
// they are the same. The rows of `a` lie `a_stride` pixels apart, those of `b` `width` apart.
Box ChangedBox(std::span<const std::uint32_t> a, int a_stride, std::span<const std::uint32_t> b,
               int width, int height);
