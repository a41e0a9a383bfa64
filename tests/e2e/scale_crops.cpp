// Cutting, doubling and placing the crops, and writing them out with libpng.
#include "tests/e2e/scale_crops.h"

#include <png.h>

#include <stdexcept>

#include "shell/picture_area.h"

namespace {

// Width of the grey column that separates the two crops in the side-by-side picture.
constexpr int kGap = 8;
constexpr std::uint32_t kGapGrey = 0x808080;

// Copies the region into `out` at (left, 0), each pixel `repeat` times each way.
void Place(const Capture& capture, int scale, int repeat, Capture& out, int left) {
  // Crop origin in capture pixels: border and crop offset, both multiplied by the capture's scale.
  const int x0 = scale * (kBorderWidth + kCropLeft), y0 = scale * (kBorderWidth + kCropTop);
  for (int y = 0; y < out.height; ++y) {
    // Output column x reads source x / repeat. With repeat 2, output columns 0 and 1 both copy x0,
    // so the scale-one crop doubles to 2·kCropWidth columns, matching the scale-two crop copied at
    // repeat 1.
    for (int x = 0; x < 2 * kCropWidth; ++x) {
      out.pixels[std::size_t(y * out.width + left + x)] =
          capture.At(x0 + x / repeat, y0 + y / repeat);
    }
  }
}

}  // namespace

Capture SideBySide(const Capture& scale_one, const Capture& scale_two) {
  // Layout: the scale-one crop doubled on the left, the gap, then the scale-two crop. Grey shows
  // only in the gap.
  Capture out{4 * kCropWidth + kGap, 2 * kCropHeight, {}};
  out.pixels.assign(std::size_t(out.width * out.height), kGapGrey);
  Place(scale_one, 1, 2, out, 0);
  Place(scale_two, 2, 1, out, 2 * kCropWidth + kGap);
  return out;
}

void StopAt(int frame, const std::function<void(char)>& type, const std::function<int()>& shown) {
  using namespace std::chrono_literals;
  // '/' stops playback. Then '.' steps one frame at a time, wrapping at kFrameCount, and each step
  // must be seen before the next key, so no step is lost.
  type('/');
  int now_shown = WaitForStableFrame(shown, 300ms, 5s);
  if (now_shown == -1) throw std::runtime_error("playback did not stop");
  while (now_shown != frame) {
    now_shown = (now_shown + 1) % kFrameCount;
    type('.');
    if (!WaitForFrame(shown, now_shown, 2s)) throw std::runtime_error("a step was not shown");
  }
}

void WritePng(const Capture& capture, const std::string& path) {
  std::vector<png_byte> rgb;
  rgb.reserve(capture.pixels.size() * 3);
  for (std::uint32_t pixel : capture.pixels) {
    // Bits 16–23, 8–15 and 0–7 become the PNG's red, green and blue bytes.
    rgb.insert(rgb.end(), {png_byte(pixel >> 16), png_byte(pixel >> 8), png_byte(pixel)});
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(capture.width);
  image.height = png_uint_32(capture.height);
  image.format = PNG_FORMAT_RGB;
  // A row stride of 0 tells libpng the rows are packed with no padding.
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) {
    throw std::runtime_error("cannot write " + path + ": " + image.message);
  }
}
