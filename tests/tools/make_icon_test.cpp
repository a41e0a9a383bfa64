// Checks of the icon maker: which part of the picture it keeps, which picture serves which size,
// how it scales colour and transparency, and its failures.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
  int a = 255;
};

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kGrey{128, 128, 128};

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  Rgb At(int x, int y) const {
    auto i = static_cast<std::size_t>((y * width + x) * 4);
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }
};

double Linear(int srgb) {
  double v = srgb / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

void WritePng(const fs::path& path, int width, int height,
              const std::function<Rgb(int, int)>& colour_at) {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Rgb c = colour_at(x, y);
      rgba.insert(rgba.end(), {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                               static_cast<std::uint8_t>(c.b), static_cast<std::uint8_t>(c.a)});
    }
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(width);
  png.height = static_cast<png_uint_32>(height);
  png.format = PNG_FORMAT_RGBA;
  ASSERT_NE(png_image_write_to_file(&png, path.c_str(), 0, rgba.data(), 0, nullptr), 0);
}

Picture ReadPng(const fs::path& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
    ADD_FAILURE() << "cannot read " << path << ": " << png.message;
    return {};
  }
  png.format = PNG_FORMAT_RGBA;
  Picture picture{static_cast<int>(png.width), static_cast<int>(png.height),
                  std::vector<std::uint8_t>(PNG_IMAGE_SIZE(png))};
  if (png_image_finish_read(&png, nullptr, picture.rgba.data(), 0, nullptr) == 0) {
    ADD_FAILURE() << "cannot decode " << path << ": " << png.message;
  }
  return picture;
}

void ExpectNear(Rgb actual, Rgb expected, int tolerance, int x, int y) {
  EXPECT_NEAR(actual.r, expected.r, tolerance) << "red at " << x << ',' << y;
  EXPECT_NEAR(actual.g, expected.g, tolerance) << "green at " << x << ',' << y;
  EXPECT_NEAR(actual.b, expected.b, tolerance) << "blue at " << x << ',' << y;
  EXPECT_NEAR(actual.a, expected.a, tolerance) << "alpha at " << x << ',' << y;
}

class MakeIconTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "make_icon_test.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path Path(const std::string& name) const { return folder_ / name; }

  // Runs the tool on large.png and small.png; returns its exit status.
  int Run(const std::string& arguments) const {
    std::string command = std::string("'") + MAKE_ICON_EXECUTABLE + "' '" +
                          Path("large.png").string() + "' '" + Path("small.png").string() + "' " +
                          arguments + " 2>/dev/null";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  Picture MakeIcon(int size) {
    fs::path icon = Path("icon" + std::to_string(size) + ".png");
    EXPECT_EQ(Run(std::to_string(size) + " '" + icon.string() + "'"), 0);
    return ReadPng(icon);
  }

  // The same picture as both the large and the small one.
  void WritePicture(int width, int height, const std::function<Rgb(int, int)>& colour_at) {
    WritePng(Path("large.png"), width, height, colour_at);
    WritePng(Path("small.png"), width, height, colour_at);
  }

  fs::path folder_;
};

TEST_F(MakeIconTest, MakesSquareIconsOfEachAskedSize) {
  WritePicture(512, 384, [](int, int) { return kGrey; });
  ASSERT_EQ(Run("48 '" + Path("a.png").string() + "' 256 '" + Path("b.png").string() + "'"), 0);
  Picture small = ReadPng(Path("a.png"));
  Picture large = ReadPng(Path("b.png"));
  EXPECT_EQ(small.width, 48);
  EXPECT_EQ(small.height, 48);
  EXPECT_EQ(large.width, 256);
  EXPECT_EQ(large.height, 256);
}

TEST_F(MakeIconTest, KeepsOnlyTheCentredSquareOfAWidePicture) {
  // Bands of colour at the sides, exactly as wide as what the crop must leave out.
  WritePicture(512, 384, [](int x, int) { return x < 64 ? kRed : x >= 448 ? kBlue : kGrey; });
  Picture icon = MakeIcon(256);
  for (int y = 0; y < icon.height; y += 5) {
    ExpectNear(icon.At(0, y), kGrey, 4, 0, y);
    ExpectNear(icon.At(icon.width - 1, y), kGrey, 4, icon.width - 1, y);
  }
}

TEST_F(MakeIconTest, KeepsOnlyTheCentredSquareOfATallPicture) {
  WritePicture(384, 512, [](int, int y) { return y < 64 ? kRed : y >= 448 ? kBlue : kGrey; });
  Picture icon = MakeIcon(256);
  for (int x = 0; x < icon.width; x += 5) {
    ExpectNear(icon.At(x, 0), kGrey, 4, x, 0);
    ExpectNear(icon.At(x, icon.height - 1), kGrey, 4, x, icon.height - 1);
  }
}

TEST_F(MakeIconTest, KeepsThePictureTheRightWayRound) {
  WritePicture(384, 384, [](int x, int y) {
    if (y < 192) return x < 192 ? kRed : kGreen;
    return x < 192 ? kBlue : kWhite;
  });
  Picture icon = MakeIcon(128);
  ExpectNear(icon.At(10, 10), kRed, 4, 10, 10);
  ExpectNear(icon.At(117, 10), kGreen, 4, 117, 10);
  ExpectNear(icon.At(10, 117), kBlue, 4, 10, 117);
  ExpectNear(icon.At(117, 117), kWhite, 4, 117, 117);
}

// Half the light of white, written back as a display value: what an even black and white
// pattern looks like from afar.
constexpr Rgb kHalfLight{188, 188, 188};

Rgb Checkerboard(int x, int y) {
  return (x + y) % 2 == 0 ? kWhite : Rgb{};
}

TEST_F(MakeIconTest, AveragesFineDetailOverEachIconPixel) {
  WritePicture(384, 384, Checkerboard);
  Picture icon = MakeIcon(48);
  for (int y = 0; y < icon.height; ++y) {
    for (int x = 0; x < icon.width; ++x) ExpectNear(icon.At(x, y), kHalfLight, 3, x, y);
  }
}

TEST_F(MakeIconTest, AveragesByAreaWhenTheScaleIsNotWhole) {
  // 384 to 256: each icon pixel covers one and a half picture pixels each way.
  WritePicture(384, 384, Checkerboard);
  Picture icon = MakeIcon(256);
  double sum = 0;
  for (int y = 0; y < icon.height; ++y) {
    for (int x = 0; x < icon.width; ++x) {
      // Covered parts of a checkerboard hold between 4/9 and 5/9 white.
      double light = Linear(icon.At(x, y).g);
      EXPECT_GT(light, 4.0 / 9 - 0.02) << x << ',' << y;
      EXPECT_LT(light, 5.0 / 9 + 0.02) << x << ',' << y;
      sum += light;
    }
  }
  EXPECT_NEAR(sum / (icon.width * icon.height), 0.5, 0.01);
}

TEST_F(MakeIconTest, SizesUpTo32ComeFromTheSmallPicture) {
  WritePng(Path("large.png"), 64, 64, [](int, int) { return kRed; });
  WritePng(Path("small.png"), 64, 64, [](int, int) { return kBlue; });
  ExpectNear(MakeIcon(16).At(8, 8), kBlue, 2, 8, 8);
  ExpectNear(MakeIcon(32).At(8, 8), kBlue, 2, 8, 8);
  ExpectNear(MakeIcon(48).At(8, 8), kRed, 2, 8, 8);
}

// An opaque white square in the middle of a transparent picture: at small sizes a dark rim lies
// just outside it, and nothing changes inside it or away from it; large sizes have no rim.
TEST_F(MakeIconTest, SmallSizesGetADarkRimJustOutsideTheOutline) {
  WritePicture(64, 64, [](int x, int y) {
    const bool inside = x >= 16 && x < 48 && y >= 16 && y < 48;
    return inside ? Rgb{255, 255, 255, 255} : Rgb{0, 0, 0, 0};
  });
  const Picture small = MakeIcon(16);
  ExpectNear(small.At(8, 8), Rgb{255, 255, 255, 255}, 0, 8, 8);
  ExpectNear(small.At(4, 4), Rgb{255, 255, 255, 255}, 0, 4, 4);
  const Rgb rim = small.At(3, 8);
  EXPECT_LT(rim.g, 60) << "the rim is dark";
  EXPECT_GT(rim.a, 150) << "the rim is mostly opaque";
  ExpectNear(small.At(1, 8), Rgb{0, 0, 0, 0}, 0, 1, 8);
  const Picture large = MakeIcon(64);
  EXPECT_EQ(large.At(15, 32).a, 0) << "a large icon has no rim";
}

TEST_F(MakeIconTest, KeepsTransparencyAndTheColourOfWhatIsPartlyCovered) {
  // Opaque red columns between transparent ones whose colour nobody sees.
  WritePicture(64, 64, [](int x, int y) {
    if (y < 32) return Rgb{0, 255, 0, 0};
    return x % 2 == 0 ? kRed : Rgb{0, 255, 0, 0};
  });
  Picture icon = MakeIcon(16);
  ExpectNear(icon.At(4, 2), Rgb{0, 0, 0, 0}, 0, 4, 2);
  // Half covered: red at half opacity, with no green from the transparent columns.
  ExpectNear(icon.At(4, 12), Rgb{255, 0, 0, 128}, 2, 4, 12);
}

TEST_F(MakeIconTest, FailsWithoutOutputOnAPictureThatIsNotAPng) {
  std::ofstream(Path("large.png")) << "not a picture";
  WritePng(Path("small.png"), 64, 64, [](int, int) { return kGrey; });
  EXPECT_NE(Run("48 '" + Path("icon.png").string() + "'"), 0);
  EXPECT_FALSE(fs::exists(Path("icon.png")));
}

TEST_F(MakeIconTest, RejectsSizesThatAreNotPlainPositiveNumbers) {
  WritePicture(64, 64, [](int, int) { return kGrey; });
  for (const char* size : {"0", "-48", "48px", "", "100000"}) {
    EXPECT_NE(Run(std::string("'") + size + "' '" + Path("icon.png").string() + "'"), 0) << size;
    EXPECT_FALSE(fs::exists(Path("icon.png"))) << size;
  }
}

}  // namespace
