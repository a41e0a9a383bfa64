// The pointer's cursor over the native Wayland window in a headless sway: on a dense output the
// theme's image made for that density, pixel for pixel, with its hotspot on the pointer; the
// ordinary image, enlarged by the compositor, where the theme has none that fits; and the cursor
// following the output's scale while the pointer rests over the window.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/wayland/cursor_theme.h"
#include "tests/e2e/wayland/screenshot.h"
#include "tests/e2e/wayland/sway_test_fixtures.h"

namespace {

constexpr int kThemeSize = 24;  // logical pixels
constexpr int kHotspot = 8;     // logical pixels right of and below the image's top-left corner

// An opaque square image whose every pixel differs from its right and lower neighbours, so that
// an enlarged or shifted copy never matches it; `hue` tells images apart.
CursorImage Pattern(std::uint32_t nominal_size, int side, std::uint32_t hue) {
  CursorImage image{.nominal_size = nominal_size,
                    .width = side,
                    .height = side,
                    .hotspot_x = kHotspot * side / kThemeSize,
                    .hotspot_y = kHotspot * side / kThemeSize,
                    .pixels = {}};
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const std::uint32_t red = (hue + 5 * std::uint32_t(x)) & 0xFF;
      const std::uint32_t green = 5 * std::uint32_t(y) & 0xFF;
      const std::uint32_t blue = (x + y) % 2 ? 0xFF : 0x00;
      image.pixels.push_back(0xFF000000 | red << 16 | green << 8 | blue);
    }
  }
  return image;
}

const CursorImage kOrdinary = Pattern(kThemeSize, kThemeSize, 0x00);
const CursorImage kDetailed = Pattern(2 * kThemeSize, 2 * kThemeSize, 0x80);
const CursorImage kDetailedOddSides = Pattern(2 * kThemeSize, 2 * kThemeSize - 1, 0x80);
// A size between: the theme's nearest image to twice its size, but smaller.
const CursorImage kSize40 = Pattern(40, 40, 0x60);

// The image as the output shows it with each of its pixels `factor` times as wide and high.
std::vector<std::uint32_t> Enlarged(const CursorImage& image, int factor) {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < image.height * factor; ++y) {
    for (int x = 0; x < image.width * factor; ++x) {
      pixels.push_back(image.pixels[std::size_t(y / factor * image.width + x / factor)] & 0xFFFFFF);
    }
  }
  return pixels;
}

class WaylandCursorTest : public WaylandWindowTest {
 protected:
  // Starts the viewer with a theme of `images` as the user's cursor theme, and puts the pointer
  // on its picture.
  void StartWithTheme(const std::vector<CursorImage>& images) {
    const std::string folder = compositor->runtime_dir() + "/test-icons";
    WriteCursorTheme(folder, "pattern", images);
    viewer.emplace(*compositor, std::map<std::string, std::string>{{"XCURSOR_PATH", folder},
                                                                   {"XCURSOR_THEME", "pattern"},
                                                                   {"XCURSOR_SIZE", "24"}});
    pointer_x = viewer->ScreenX(100);
    pointer_y = viewer->ScreenY(100);
    input->MoveTo(pointer_x, pointer_y);
  }

  // Polls the output around the pointer until it shows `expected`, the cursor with its hotspot
  // on the pointer; false after the timeout. The pointer is nudged away and back before each
  // look: after an output's mode changes, sway draws no cursor until the pointer moves.
  bool WaitForCursor(const std::vector<std::uint32_t>& expected) {
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    do {
      input->MoveTo(pointer_x + 1, pointer_y);
      input->MoveTo(pointer_x, pointer_y);
      const Capture around = Screenshot(*compositor, pointer_x - kHotspot, pointer_y - kHotspot,
                                        kThemeSize, kThemeSize);
      if (around.pixels == expected) return true;
      std::this_thread::sleep_for(20ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
  }

  std::optional<WaylandViewer> viewer;
  int pointer_x = 0;
  int pointer_y = 0;
};

struct ThemeCase {
  const char* name;
  std::vector<CursorImage> images;
  int scale;  // the output's
  const CursorImage* shown;
  int enlarged;  // output pixels an image pixel takes each way
};

void PrintTo(const ThemeCase& c, std::ostream* out) {
  *out << c.name;
}

class WaylandCursorThemeTest : public WaylandCursorTest,
                               public testing::WithParamInterface<ThemeCase> {};

TEST_P(WaylandCursorThemeTest, OnADenseOutputShowsTheImageThatFitsTheDensity) {
  const ThemeCase& c = GetParam();
  compositor->SetOutputScale(c.scale);
  StartWithTheme(c.images);
  EXPECT_TRUE(WaitForCursor(Enlarged(*c.shown, c.enlarged)))
      << "the " << c.shown->width << " px image " << c.enlarged << " times as large";
  EXPECT_FALSE(viewer->process.WaitForExit(0ms)) << viewer->process.Stderr();
}

INSTANTIATE_TEST_SUITE_P(
    Themes, WaylandCursorThemeTest,
    testing::Values(
        ThemeCase{"DetailedImage", {kOrdinary, kDetailed}, 2, &kDetailed, 1},
        ThemeCase{"DetailedImageOfOddSides", {kOrdinary, kDetailedOddSides}, 2, &kOrdinary, 2},
        ThemeCase{"OrdinaryImageAlone", {kOrdinary}, 2, &kOrdinary, 2},
        ThemeCase{"NoImageTwiceAsLarge", {kOrdinary, kSize40}, 2, &kOrdinary, 2}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(WaylandCursorTest, FollowsTheOutputScaleWhileThePointerRestsOverTheWindow) {
  StartWithTheme({kOrdinary, kDetailed});
  EXPECT_TRUE(WaitForCursor(Enlarged(kOrdinary, 1))) << "the ordinary image at scale 1";
  compositor->SetOutputScale(2);
  EXPECT_TRUE(WaitForCursor(Enlarged(kDetailed, 1))) << "the detailed image at scale 2";
  compositor->SetOutputScale(1);
  EXPECT_TRUE(WaitForCursor(Enlarged(kOrdinary, 1))) << "the ordinary image at scale 1 again";
}

}  // namespace
