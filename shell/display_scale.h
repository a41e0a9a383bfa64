// How dense the display is, as desktops say it, and the logical pixels that everything above the
// window systems keeps to.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// The integer scale an X11 desktop publishes: XSETTINGS Gdk/WindowScalingFactor; where there is
// none, XSETTINGS Xft/DPI (dots per inch × 1024) or the resource database's Xft.dpi, divided by 96
// and rounded down. At least 1, and at most 2, the finest frame set there is.
int X11DesktopScale(const std::map<std::string, std::int32_t>& xsettings,
                    std::optional<double> resource_dpi);

// The scale a desktop's dots per inch stand for: divided by 96 and rounded down, at least 1 and at
// most 2, whatever the number.
int ScaleOfDpi(double dpi);

// The logical pixel a display pixel lies in at a whole scale, rounding down (negative ones too, as
// a held button reports positions left of and above the window).
constexpr int LogicalPixel(int display_pixel, int scale) {
  return display_pixel >= 0 ? display_pixel / scale : -((scale - 1 - display_pixel) / scale);
}

// The logical pixel a Wayland pointer position lies in, given as the compositor's fixed-point
// number (24 integer bits, 8 fractional): rounding down, as X11 positions are, left of and above
// the window too.
constexpr int LogicalPixelOfFixed(std::int32_t fixed) {
  return fixed >> 8;  // an arithmetic shift: a division by 256 that rounds down
}

// The Xft.dpi value in the text of a RESOURCE_MANAGER property; nothing where it is absent or is
// not a positive number.
std::optional<double> ResourceDpi(std::string_view resources);
