// Where the frames' pixels live: memory the window system can show them from without a copy.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

class PixelStore {
 public:
  virtual ~PixelStore() = default;

  // Room for `count` pixels that stays for as long as the store does.
  virtual std::span<std::uint32_t> AllocatePixels(std::size_t count) = 0;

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
