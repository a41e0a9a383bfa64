// grim's PNG, read back with libpng.
#include "tests/e2e/wayland/screenshot.h"

#include <png.h>

#include <stdexcept>
#include <string>

#include "tests/e2e/wayland/command_output.h"
#include "tests/e2e/wayland/private_compositor.h"

Capture DecodePng(const std::string& data) {
  // Zero-initialised, with the version set, as libpng's simplified API requires before a read.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) {
    throw std::runtime_error("the picture is not a PNG");
  }
  // Asking for PNG_FORMAT_RGB makes libpng convert any PNG to three bytes a pixel, so the buffer
  // below is width * height * 3.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    throw std::runtime_error(std::string("cannot decode the picture: ") + image.message);
  }
  Capture capture{int(image.width), int(image.height), {}};
  capture.pixels.reserve(std::size_t(capture.width) * std::size_t(capture.height));
  // `at + 2 < size` stops before a partial triple. The bytes 0x30 0x20 0x10 become 0x302010.
  for (std::size_t at = 0; at + 2 < rgb.size(); at += 3) {
    capture.pixels.push_back(std::uint32_t(rgb[at]) << 16 | std::uint32_t(rgb[at + 1]) << 8 |
                             rgb[at + 2]);
  }
  return capture;
}

Capture Screenshot(const PrivateCompositor& compositor, int x, int y, int width, int height) {
  const std::string geometry = std::to_string(x) + "," + std::to_string(y) + " " +
                               std::to_string(width) + "x" + std::to_string(height);
  // `-l 0` is grim's PNG compression level, `-s` the scale and `-` standard output. The geometry
  // of (10, 20) at 300x200 is written "10,20 300x200".
  const CommandResult grim = RunCommand(
      {"grim", "-l", "0", "-s", std::to_string(compositor.output_scale()), "-g", geometry, "-"},
      compositor.Environment());
  if (grim.status != 0) throw std::runtime_error("grim failed for " + geometry);
  return DecodePng(grim.output);
}
