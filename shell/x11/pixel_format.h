// How the X server wants a pixel: the decoded frames' 0xXXRRGGBB values turned into the visual's
// own 32-bit pixel values.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

struct PixelFormat {
  int red_shift = 16;
  int green_shift = 8;
  int blue_shift = 0;
  std::uint32_t fill = 0;   // bits outside the colours, such as an opaque alpha channel
  bool swap_bytes = false;  // the server's image byte order is not this machine's

  // True when decoded pixels are already in this format, as on the usual 24-bit visual.
  bool IsDecodedFormat() const {
    return red_shift == 16 && green_shift == 8 && blue_shift == 0 && fill == 0 && !swap_bytes;
  }
};

// The format for a TrueColor visual of depth 24 or 32 stored in 32-bit pixels whose colour masks
// are whole bytes; nothing for any other visual.
std::optional<PixelFormat> PixelFormatFor(std::uint32_t red_mask, std::uint32_t green_mask,
                                          std::uint32_t blue_mask, int depth, int bits_per_pixel,
                                          bool most_significant_byte_first);

// The pixel value of a colour given as 0xXXRRGGBB.
std::uint32_t PixelValue(std::uint32_t rgb, const PixelFormat& format);

// Turns decoded pixels (0xXXRRGGBB) into pixel values, in place.
void ConvertPixels(std::span<std::uint32_t> pixels, const PixelFormat& format);
