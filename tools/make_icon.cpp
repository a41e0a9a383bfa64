// Build-time icon maker: the rendered icon pictures (RGBA PNG), their centred squares scaled
// down by area to each icon size, the small picture for the sizes up to 32 pixels, where the large
// one's fine fins would blur to nothing. The small sizes get a thin dark rim outside their outline,
// so that it reads on a light panel too.
// Usage: make_icon <large.png> <small.png> <size> <icon> [<size> <icon>]...
// An icon named *.png is a PNG file with transparency; one named *.inc is the text of C++
// initialisers for the X11 window icon: width, height, then each pixel as 0xAARRGGBB, all
// followed by commas.
#include <png.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kChannels = 4;  // red, green, blue in linear light times alpha, then alpha
constexpr int kLargestSmallIcon = 32;
// The rim: a dark grey (in linear light) at most this opaque.
constexpr float kRimShade = 0.015f;
constexpr float kRimOpacity = 0.75f;

// Colour values in linear light and premultiplied by alpha, so that averaging keeps both the
// picture's brightness and the colour of what is only partly covered.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<float> values;

  std::size_t Index(int x, int y, int channel) const {
    return static_cast<std::size_t>((y * width + x) * kChannels + channel);
  }
  float& At(int x, int y, int channel) { return values[Index(x, y, channel)]; }
  float At(int x, int y, int channel) const { return values[Index(x, y, channel)]; }
};

float SrgbToLinear(float v) {
  return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

std::uint8_t LinearToSrgb(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  float srgb = v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
  return static_cast<std::uint8_t>(std::lround(srgb * 255.0f));
}

// The picture's centred square, premultiplied in linear light.
Image ReadCentredSquare(const std::string& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
    throw std::runtime_error("cannot read " + path + ": " + png.message);
  }
  png.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr) == 0) {
    throw std::runtime_error("cannot decode " + path + ": " + png.message);
  }
  std::array<float, 256> linear{};
  for (std::size_t i = 0; i < linear.size(); ++i) {
    linear[i] = SrgbToLinear(static_cast<float>(i) / 255.0f);
  }
  const int width = static_cast<int>(png.width), height = static_cast<int>(png.height);
  const int side = std::min(width, height);
  const int left = (width - side) / 2, top = (height - side) / 2;
  Image square{side, side, std::vector<float>(static_cast<std::size_t>(side * side * kChannels))};
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const auto at = static_cast<std::size_t>(((top + y) * width + left + x) * kChannels);
      const float alpha = static_cast<float>(rgba[at + 3]) / 255.0f;
      for (int c = 0; c < 3; ++c) square.At(x, y, c) = linear[rgba[at + std::size_t(c)]] * alpha;
      square.At(x, y, 3) = alpha;
    }
  }
  return square;
}

// For one output cell along an axis: the source pixels it overlaps and how much of each.
struct Span {
  int first = 0;
  std::vector<float> weights;
};

std::vector<Span> AreaSpans(int source, int target) {
  std::vector<Span> spans(static_cast<std::size_t>(target));
  double scale = static_cast<double>(source) / target;
  for (int i = 0; i < target; ++i) {
    double begin = i * scale;
    double end = (i + 1) * scale;
    Span& span = spans[static_cast<std::size_t>(i)];
    span.first = static_cast<int>(begin);
    for (int s = span.first; s < source && s < end; ++s) {
      double covered = std::min<double>(end, s + 1) - std::max<double>(begin, s);
      span.weights.push_back(static_cast<float>(covered / scale));
    }
  }
  return spans;
}

// One pass of a separable area average: shrinks the width, writing the result transposed so
// that the same pass run twice shrinks both axes.
Image ShrinkAndTranspose(const Image& source, int target) {
  auto spans = AreaSpans(source.width, target);
  Image result{source.height, target,
               std::vector<float>(static_cast<std::size_t>(source.height * target * kChannels))};
  for (int y = 0; y < source.height; ++y) {
    for (int x = 0; x < target; ++x) {
      const Span& span = spans[static_cast<std::size_t>(x)];
      for (int c = 0; c < kChannels; ++c) {
        float sum = 0.0f;
        for (std::size_t k = 0; k < span.weights.size(); ++k) {
          sum += span.weights[k] * source.At(span.first + static_cast<int>(k), y, c);
        }
        result.At(y, x, c) = sum;
      }
    }
  }
  return result;
}

// Adds the rim under the icon: each pixel gets as much of it as its most covered neighbour is
// covered beyond the pixel itself, so that it lies outside the outline and nowhere inside.
Image WithRim(const Image& icon) {
  Image result = icon;
  for (int y = 0; y < icon.height; ++y) {
    for (int x = 0; x < icon.width; ++x) {
      float neighbours = 0.0f;
      for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, icon.height - 1); ++ny) {
        for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, icon.width - 1); ++nx) {
          neighbours = std::max(neighbours, icon.At(nx, ny, 3));
        }
      }
      const float own = icon.At(x, y, 3);
      const float rim = kRimOpacity * std::max(neighbours - own, 0.0f) * (1.0f - own);
      for (int c = 0; c < 3; ++c) result.At(x, y, c) += kRimShade * rim;
      result.At(x, y, 3) += rim;
    }
  }
  return result;
}

// Straight (not premultiplied) RGBA bytes.
std::vector<std::uint8_t> RgbaBytes(const Image& image) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(image.values.size());
  for (std::size_t at = 0; at < image.values.size(); at += kChannels) {
    const float alpha = std::clamp(image.values[at + 3], 0.0f, 1.0f);
    for (std::size_t c = 0; c < 3; ++c) {
      bytes.push_back(alpha > 0 ? LinearToSrgb(image.values[at + c] / alpha) : 0);
    }
    bytes.push_back(static_cast<std::uint8_t>(std::lround(alpha * 255.0f)));
  }
  return bytes;
}

void WritePng(const Image& image, const std::string& path) {
  std::vector<std::uint8_t> pixels = RgbaBytes(image);
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  if (png_image_write_to_file(&png, path.c_str(), 0, pixels.data(), 0, nullptr) == 0) {
    std::remove(path.c_str());
    throw std::runtime_error("cannot write " + path + ": " + png.message);
  }
}

void WriteCardinals(const Image& image, const std::string& path) {
  std::ofstream out(path);
  out << image.width << ", " << image.height << ",\n";
  const std::vector<std::uint8_t> rgba = RgbaBytes(image);
  char pixel[16];
  for (std::size_t at = 0; at < rgba.size(); at += kChannels) {
    std::snprintf(pixel, sizeof pixel, "0x%02x%02x%02x%02x,", rgba[at + 3], rgba[at], rgba[at + 1],
                  rgba[at + 2]);
    out << pixel << ((at / kChannels) % 8 == 7 ? "\n" : " ");
  }
  out << "\n";
  if (!out) {
    std::remove(path.c_str());
    throw std::runtime_error("cannot write " + path);
  }
}

bool EndsWith(const std::string& text, const std::string& ending) {
  return text.size() >= ending.size() &&
         text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

int ParseSize(const std::string& text) {
  int size = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  if (error != std::errc() || end != text.data() + text.size() || size < 1 || size > 1024) {
    throw std::runtime_error("bad icon size " + text);
  }
  return size;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || argc % 2 != 1) {
    std::fprintf(stderr,
                 "usage: make_icon <large.png> <small.png> <size> <icon> [<size> <icon>]...\n");
    return 2;
  }
  try {
    const Image large = ReadCentredSquare(argv[1]);
    const Image small = ReadCentredSquare(argv[2]);
    for (int i = 3; i < argc; i += 2) {
      const int size = ParseSize(argv[i]);
      const bool isSmall = size <= kLargestSmallIcon;
      const Image shrunk =
          ShrinkAndTranspose(ShrinkAndTranspose(isSmall ? small : large, size), size);
      const Image icon = isSmall ? WithRim(shrunk) : shrunk;
      if (EndsWith(argv[i + 1], ".inc"))
        WriteCardinals(icon, argv[i + 1]);
      else
        WritePng(icon, argv[i + 1]);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_icon: %s\n", error.what());
    return 1;
  }
  return 0;
}
