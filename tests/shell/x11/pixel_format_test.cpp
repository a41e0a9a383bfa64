// Which visuals the X11 window can draw on, and the pixel values it writes for them.
#include "shell/x11/pixel_format.h"

#include <gtest/gtest.h>

#include <bit>

namespace {

struct VisualCase {
  const char* name;
  std::uint32_t red, green, blue;
  int depth, bits_per_pixel;
  bool msb_first;
  std::optional<std::uint32_t> pixel;    // for red 0x33, green 0x22, blue 0x11; nothing if refused
  std::uint32_t significant = 0xFFFFFF;  // the bits the server reads
};

void PrintTo(const VisualCase& c, std::ostream* out) {
  *out << c.name;
}

class PixelFormatTest : public testing::TestWithParam<VisualCase> {};

TEST_P(PixelFormatTest, ConvertsOrRefuses) {
  const VisualCase& c = GetParam();
  const auto format =
      PixelFormatFor(c.red, c.green, c.blue, c.depth, c.bits_per_pixel, c.msb_first);
  ASSERT_EQ(format.has_value(), c.pixel.has_value());
  if (!format) return;
  // Decoded pixels carry an unused top byte, which must not leak into what the server reads.
  std::uint32_t pixels[] = {0xFF332211, 0x00332211};
  ConvertPixels(pixels, *format);
  for (std::uint32_t pixel : pixels) {
    EXPECT_EQ(pixel & c.significant, *c.pixel) << std::hex << pixel;
  }
}

// On this little-endian machine a most-significant-first server needs every pixel byte-swapped.
static_assert(std::endian::native == std::endian::little);

INSTANTIATE_TEST_SUITE_P(
    Visuals, PixelFormatTest,
    testing::Values(
        VisualCase{"Depth24", 0xFF0000, 0xFF00, 0xFF, 24, 32, false, 0x00332211},
        VisualCase{"Depth32IsOpaque", 0xFF0000, 0xFF00, 0xFF, 32, 32, false, 0xFF332211,
                   0xFFFFFFFF},
        VisualCase{"BlueHigh", 0xFF, 0xFF00, 0xFF0000, 24, 32, false, 0x00112233},
        VisualCase{"MostSignificantByteFirst", 0xFF0000, 0xFF00, 0xFF, 24, 32, true, 0x11223300,
                   0xFFFFFF00},
        VisualCase{"Depth16", 0xF800, 0x07E0, 0x1F, 16, 16, false, std::nullopt},
        VisualCase{"Depth24InThreeBytes", 0xFF0000, 0xFF00, 0xFF, 24, 24, false, std::nullopt},
        VisualCase{"TenBitChannels", 0x3FF00000, 0xFFC00, 0x3FF, 30, 32, false, std::nullopt},
        VisualCase{"OverlappingMasks", 0xFF0000, 0xFF0000, 0xFF, 24, 32, false, std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
