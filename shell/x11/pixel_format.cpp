// Pixel conversion for TrueColor visuals.
#include "shell/x11/pixel_format.h"

#include <bit>

namespace {

// The shift of a mask that is one whole byte, or -1.
int ByteShift(std::uint32_t mask) {
  // Tries 0xFF, 0xFF00, 0xFF0000 and 0xFF000000. For example, 0xFF0000 gives 16, while a five-bit
  // mask such as 0xF800 gives -1.
  for (int shift = 0; shift <= 24; shift += 8) {
    if (mask == 0xFFu << shift) return shift;
  }
  return -1;
}

std::uint32_t SwapBytes(std::uint32_t value) {
  // Reverses the four bytes: 0x11223344 becomes 0x44332211.
  return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

}  // namespace

std::optional<PixelFormat> PixelFormatFor(std::uint32_t red_mask, std::uint32_t green_mask,
                                          std::uint32_t blue_mask, int depth, int bits_per_pixel,
                                          bool most_significant_byte_first) {
  const int red = ByteShift(red_mask), green = ByteShift(green_mask), blue = ByteShift(blue_mask);
  const bool distinct =
      (red_mask & green_mask) == 0 && (red_mask & blue_mask) == 0 && (green_mask & blue_mask) == 0;
  // Anything but whole, non-overlapping byte masks in 32-bit pixels of depth 24 or 32 is refused.
  if ((depth != 24 && depth != 32) || bits_per_pixel != 32 || red < 0 || green < 0 || blue < 0 ||
      !distinct) {
    return std::nullopt;
  }
  const std::uint32_t colours = red_mask | green_mask | blue_mask;
  // At depth 32 the bits outside the colours are set. With masks 0xFF0000, 0xFF00 and 0xFF the
  // fill is 0xFF000000, an opaque alpha.
  const std::uint32_t fill = depth == 32 ? ~colours : 0;
  const bool host_big_endian = std::endian::native == std::endian::big;
  // Bytes are swapped only where the server's image byte order differs from this machine's.
  return PixelFormat{red, green, blue, fill, most_significant_byte_first != host_big_endian};
}

std::uint32_t PixelValue(std::uint32_t rgb, const PixelFormat& format) {
  // For example, 0x00112233 with shifts 16, 8 and 0 gives 0x112233, plus the fill.
  const std::uint32_t value = (rgb >> 16 & 0xFF) << format.red_shift |
                              (rgb >> 8 & 0xFF) << format.green_shift |
                              (rgb & 0xFF) << format.blue_shift | format.fill;
  return format.swap_bytes ? SwapBytes(value) : value;
}

void ConvertPixels(std::span<std::uint32_t> pixels, const PixelFormat& format) {
  // The usual format leaves the pixels untouched, so the loop is skipped.
  if (format.IsDecodedFormat()) return;
  for (std::uint32_t& pixel : pixels) pixel = PixelValue(pixel, format);
}
