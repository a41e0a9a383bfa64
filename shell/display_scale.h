// How dense the display is, and how the picture is drawn for it: which frame set, and how the
// window's buffers are scaled. Above the window systems everything stays in logical pixels.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// How a Wayland window shows its pictures.
struct WaylandScaling {
  int frame_scale = 1;    // which frame set: 1 ordinary, 2 detailed
  int buffer_scale = 1;   // what wl_surface.set_buffer_scale says
  bool viewport = false;  // the buffers are shown at their logical size through wp_viewport
  bool operator==(const WaylandScaling&) const = default;
};

// From the largest integer scale of the outputs the window is on and, where the compositor offers
// it with a viewporter, its preferred fractional scale: the detailed frames wherever a logical
// pixel takes more than one display pixel, at buffer scale 2 for integer scales, or at their
// logical size through a viewport for fractional ones, so that the compositor only shrinks them.
WaylandScaling ChooseWaylandScaling(int largest_output_scale,
                                    std::optional<double> preferred_fractional_scale);

// The integer scale an X11 desktop publishes: XSETTINGS Gdk/WindowScalingFactor; where there is
// none, XSETTINGS Xft/DPI (dots per inch × 1024) or the resource database's Xft.dpi, divided by 96
// and rounded down. At least 1, and at most 2, the finest frame set there is.
int X11DesktopScale(const std::map<std::string, std::int32_t>& xsettings,
                    std::optional<double> resource_dpi);

// The logical pixel a display pixel lies in at a whole scale, rounding down (negative ones too, as
// a held button reports positions left of and above the window).
constexpr int LogicalPixel(int display_pixel, int scale) {
  return display_pixel >= 0 ? display_pixel / scale : -((scale - 1 - display_pixel) / scale);
}

// The Xft.dpi value in the text of a RESOURCE_MANAGER property; nothing where it is absent or is
// not a positive number.
std::optional<double> ResourceDpi(std::string_view resources);
