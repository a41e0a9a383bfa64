// The scale each thing an X11 desktop publishes leads to, and logical pixels.
#include "shell/display_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct X11Case {
  const char* name;
  std::map<std::string, std::int32_t> xsettings;
  std::optional<double> resource_dpi;
  int expected;
};

void PrintTo(const X11Case& c, std::ostream* out) {
  *out << c.name;
}

class X11DesktopScaleTest : public testing::TestWithParam<X11Case> {};

TEST_P(X11DesktopScaleTest, ReadsTheScaleTheDesktopPublishes) {
  const X11Case& c = GetParam();
  EXPECT_EQ(X11DesktopScale(c.xsettings, c.resource_dpi), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, X11DesktopScaleTest,
    testing::Values(X11Case{"Nothing", {}, std::nullopt, 1},
                    X11Case{"ScalingFactor", {{"Gdk/WindowScalingFactor", 2}}, std::nullopt, 2},
                    X11Case{"ScalingFactorBeforeDpi",
                            {{"Gdk/WindowScalingFactor", 1}, {"Xft/DPI", 192 * 1024}},
                            192.0,
                            1},
                    X11Case{"XSettingsDpi", {{"Xft/DPI", 192 * 1024}}, std::nullopt, 2},
                    X11Case{"XSettingsDpiRoundedDown", {{"Xft/DPI", 191 * 1024}}, std::nullopt, 1},
                    X11Case{"XSettingsDpiBeforeResources", {{"Xft/DPI", 96 * 1024}}, 192.0, 1},
                    X11Case{"ResourceDpi", {}, 192.0, 2},
                    X11Case{"ResourceDpiRoundedDown", {}, 144.0, 1},
                    X11Case{"AtMostTheFinestFrameSet", {{"Gdk/WindowScalingFactor", 3}}, 288.0, 2},
                    X11Case{"ZeroOrNegativeIsOne", {{"Gdk/WindowScalingFactor", -4}}, 0.5, 1}),
    [](const auto& test) { return std::string(test.param.name); });

// Any number a resource line can hold comes to a scale there are frames for, the absurd ones too.
TEST(ScaleOfDpiTest, HoldsEveryNumberToTheFrameScales) {
  struct Case {
    double dpi;
    int scale;
  };
  for (const Case c : {Case{0, 1}, Case{-96, 1}, Case{std::nan(""), 1}, Case{1e12, 2}, Case{95, 1},
                       Case{96, 1}, Case{191, 1}, Case{192, 2}, Case{1e308, 2}, Case{-1e308, 1},
                       Case{std::numeric_limits<double>::infinity(), 2}}) {
    EXPECT_EQ(ScaleOfDpi(c.dpi), c.scale) << c.dpi;
  }
}

// At scale 2 the pointer on the picture's last logical pixel, either of its display pixels, gives
// what it gives at scale 1; so do moves left of and above the window with a button held.
TEST(LogicalPixelTest, RoundsDownToTheLogicalPixelAtEveryScale) {
  struct Case {
    int display_pixel, scale, logical;
  };
  for (const Case c :
       {Case{513, 1, 513}, Case{1026, 2, 513}, Case{1027, 2, 513}, Case{0, 2, 0}, Case{1, 2, 0},
        Case{-1, 2, -1}, Case{-2, 2, -1}, Case{-3, 2, -2}, Case{-1, 1, -1}}) {
    EXPECT_EQ(LogicalPixel(c.display_pixel, c.scale), c.logical)
        << c.display_pixel << " at scale " << c.scale;
  }
}

// A Wayland position gives the pixel an X11 position there gives, left of and above the window
// too, where cutting off the fraction would move it one pixel right or down.
TEST(LogicalPixelOfFixedTest, RoundsDownLikeX11) {
  struct Case {
    std::int32_t fixed;  // 1/256 pixel
    int logical;
  };
  for (const Case c : {Case{0, 0}, Case{255, 0}, Case{256, 1}, Case{511 * 256 + 128, 511},
                       Case{-1, -1}, Case{-128, -1}, Case{-256, -1}, Case{-257, -2},
                       Case{-3 * 256 - 200, -4}, Case{INT32_MIN, -(1 << 23)}}) {
    EXPECT_EQ(LogicalPixelOfFixed(c.fixed), c.logical) << c.fixed;
  }
}

TEST(ResourceDpiTest, ReadsXftDpiFromTheResourceText) {
  EXPECT_EQ(ResourceDpi("Xft.dpi:\t192\n"), 192.0);
  EXPECT_EQ(ResourceDpi("*background: grey\nXft.antialias: 1\n  Xft.dpi :  120.5 \r\n"), 120.5);
  EXPECT_EQ(ResourceDpi("Xft.dpi: 96\nXft.dpi: 192\n"), 192.0) << "the last one counts";
  for (const char* text :
       {"", "Xft.dpi:\n", "Xft.dpi: lots\n", "Xft.dpi: -192\n", "Xft.dpi: 192 dpi\n",
        "Xft.dpix: 192\n", "Xft.dpi 192\n", "Xft.dpi: inf"}) {
    EXPECT_EQ(ResourceDpi(text), std::nullopt) << text;
  }
}

}  // namespace
