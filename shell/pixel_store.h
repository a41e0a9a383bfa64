// Where the frames' pixels live: memory the window system can show them from without a copy.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "shell/box.h"

// Room for a whole picture: its rows lie `stride` pixels apart.
struct PictureRoom {
  std::span<std::uint32_t> pixels;
  int stride = 0;
};

class PixelStore {
 public:
  virtual ~PixelStore() = default;

  // Room for `count` pixels that stays for as long as the store does.
  virtual std::span<std::uint32_t> AllocatePixels(std::size_t count) = 0;

  // Room for a base picture of `size`: pixels of its own, row after row, unless the store has a
  // place for it inside something wider that shows it (a window's buffer around it).
  virtual PictureRoom AllocateWhole(Box size) { return {AllocatePixels(size.Area()), size.width}; }

  // Turns decoded pixels (0xXXRRGGBB) into the display's own format, in place.
  virtual void ToDisplayFormat(std::span<std::uint32_t> /*pixels*/) {}
};

// Ordinary memory, with the decoded format as the display's.
class HeapPixelStore final : public PixelStore {
 public:
  std::span<std::uint32_t> AllocatePixels(std::size_t count) override {
    return blocks_.emplace_back(count);
  }

 private:
  std::deque<std::vector<std::uint32_t>> blocks_;
};
