// Build-time icon maker: the centred square of a frame picture, scaled down to each icon size.
// Usage: make_icon <frame.jpg> <size> <icon> [<size> <icon>]...
// An icon named *.png is a PNG file; one named *.inc is the text of C++ initialisers for the X11
// window icon: width, height, then each pixel as 0xAARRGGBB, all followed by commas.
#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kChannels = 3;

// Colour values in linear light, so that averaging keeps the picture's brightness.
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

std::vector<unsigned char> ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<unsigned char> DecodeRgb(const std::string& path, int& width, int& height) {
  auto jpeg = ReadFile(path);
  using Handle = std::unique_ptr<void, decltype(&tjDestroy)>;
  Handle decoder(tjInitDecompress(), &tjDestroy);
  if (!decoder) throw std::runtime_error("cannot start the JPEG decoder");
  int subsampling = 0;
  int colourspace = 0;
  auto size = static_cast<unsigned long>(jpeg.size());
  if (tjDecompressHeader3(decoder.get(), jpeg.data(), size, &width, &height, &subsampling,
                          &colourspace) != 0) {
    throw std::runtime_error("cannot decode " + path + ": " + tjGetErrorStr2(decoder.get()));
  }
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width) *
                                 static_cast<std::size_t>(height) * kChannels);
  if (tjDecompress2(decoder.get(), jpeg.data(), size, rgb.data(), width, 0, height, TJPF_RGB,
                    TJFLAG_ACCURATEDCT) != 0) {
    throw std::runtime_error("cannot decode " + path + ": " + tjGetErrorStr2(decoder.get()));
  }
  return rgb;
}

Image CentredSquare(const std::vector<unsigned char>& rgb, int width, int height) {
  std::array<float, 256> linear{};
  for (std::size_t i = 0; i < linear.size(); ++i) {
    linear[i] = SrgbToLinear(static_cast<float>(i) / 255.0f);
  }
  int side = std::min(width, height);
  int left = (width - side) / 2;
  int top = (height - side) / 2;
  Image square{side, side, std::vector<float>(static_cast<std::size_t>(side * side * kChannels))};
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      for (int c = 0; c < kChannels; ++c) {
        auto source = static_cast<std::size_t>(((top + y) * width + left + x) * kChannels + c);
        square.At(x, y, c) = linear[rgb[source]];
      }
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

std::vector<std::uint8_t> SrgbBytes(const Image& image) {
  std::vector<std::uint8_t> bytes(image.values.size());
  std::transform(image.values.begin(), image.values.end(), bytes.begin(), LinearToSrgb);
  return bytes;
}

void WritePng(const Image& image, const std::string& path) {
  std::vector<std::uint8_t> pixels = SrgbBytes(image);
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  if (png_image_write_to_file(&png, path.c_str(), 0, pixels.data(), 0, nullptr) == 0) {
    std::remove(path.c_str());
    throw std::runtime_error("cannot write " + path + ": " + png.message);
  }
}

void WriteCardinals(const Image& image, const std::string& path) {
  std::ofstream out(path);
  out << image.width << ", " << image.height << ",\n";
  const std::vector<std::uint8_t> rgb = SrgbBytes(image);
  char pixel[16];
  for (std::size_t at = 0; at < rgb.size(); at += kChannels) {
    std::snprintf(pixel, sizeof pixel, "0xff%02x%02x%02x,", rgb[at], rgb[at + 1], rgb[at + 2]);
    out << pixel << ((at / kChannels) % 8 == 7 ? "\n" : " ");
  }
  out << "\n";
  if (!out) throw std::runtime_error("cannot write " + path);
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
  if (argc < 4 || argc % 2 != 0) {
    std::fprintf(stderr, "usage: make_icon <frame.jpg> <size> <icon> [<size> <icon>]...\n");
    return 2;
  }
  try {
    int width = 0;
    int height = 0;
    auto rgb = DecodeRgb(argv[1], width, height);
    Image square = CentredSquare(rgb, width, height);
    for (int i = 2; i < argc; i += 2) {
      int size = ParseSize(argv[i]);
      Image narrow = ShrinkAndTranspose(square, size);
      Image icon = ShrinkAndTranspose(narrow, size);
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
