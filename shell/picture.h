// A decoded frame: 512 × 384 pixels, or twice that each way for dense screens, held by one of the
// window's frame holders. Every frame but
// the first differs from frame 0 only inside a box, so it keeps only that box's pixels and is
// drawn over frame 0.
#pragma once

#include <cstdint>
#include <span>

#include "shell/box.h"

inline constexpr int kPictureWidth = 512;
inline constexpr int kPictureHeight = 384;
inline constexpr std::size_t kPicturePixels = std::size_t{kPictureWidth} * kPictureHeight;
inline constexpr Box kWholePicture{0, 0, kPictureWidth, kPictureHeight};

// A whole picture of the frame set drawn for `scale` display pixels a picture pixel (1 or 2).
inline constexpr Box WholePicture(int scale) {
  return {0, 0, kPictureWidth * scale, kPictureHeight * scale};
}

struct Picture {
  // The whole picture this one equals outside `box`; none for a whole picture.
  const Picture* base = nullptr;
  // Where this picture's own pixels lie: all of it for a whole picture, otherwise the box where it
  // differs from the base (empty when it differs nowhere).
  Box box = kWholePicture;
  // box.height rows of box.width pixels, one 32-bit value each: 0xXXRRGGBB as decoded, or the
  // display's own format once the window system has taken them over.
  std::span<const std::uint32_t> pixels;
  // Pixels from the start of one row to the next; 0 for rows that follow each other with no gap.
  // Only a base picture kept inside its window's buffer has gaps.
  int stride = 0;

  // The box that differs from the base when this picture is drawn over it; empty for the base.
  Box Changed() const { return base ? box : Box{}; }

  int RowStride() const { return stride ? stride : box.width; }

  // The colour at (x, y) as 0xRRGGBB, for pixels still in the decoded format.
  std::uint32_t Rgb(int x, int y) const {
    if (!box.Contains(x, y)) return base->Rgb(x, y);
    const auto at = static_cast<std::size_t>((y - box.top) * RowStride() + (x - box.left));
    return pixels[at] & 0xFFFFFF;
  }
};
