// Reading the scale a desktop publishes.
#include "shell/display_scale.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr int kFinestFrameScale = 2;
constexpr double kBaseDpi = 96;

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

}  // namespace

// Held to the scales there are frames for while still a floating-point number: a resource line
// can say anything, and one beyond an int's range must not reach the conversion.
int ScaleOfDpi(double dpi) {
  const double scale = std::floor(dpi / kBaseDpi);
  if (!(scale >= 1)) return 1;  // none, negative or not a number
  return static_cast<int>(std::min(scale, double{kFinestFrameScale}));
}

int X11DesktopScale(const std::map<std::string, std::int32_t>& xsettings,
                    std::optional<double> resource_dpi) {
  int scale = 1;
  if (const auto factor = xsettings.find("Gdk/WindowScalingFactor"); factor != xsettings.end()) {
    scale = factor->second;
  } else if (const auto dpi = xsettings.find("Xft/DPI"); dpi != xsettings.end()) {
    scale = ScaleOfDpi(dpi->second / 1024.0);
  } else if (resource_dpi) {
    scale = ScaleOfDpi(*resource_dpi);
  }
  return std::clamp(scale, 1, kFinestFrameScale);
}

std::optional<double> ResourceDpi(std::string_view resources) {
  std::optional<double> dpi;
  while (!resources.empty()) {
    const auto end = resources.find('\n');
    const std::string_view line = resources.substr(0, end);
    resources = end == std::string_view::npos ? std::string_view{} : resources.substr(end + 1);
    const auto colon = line.find(':');
    if (colon == std::string_view::npos || Trimmed(line.substr(0, colon)) != "Xft.dpi") continue;
    const std::string_view value = Trimmed(line.substr(colon + 1));
    double parsed = 0;
    const auto [rest, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    // The last line of a name counts, as in the resource database itself.
    dpi = error == std::errc() && rest == value.data() + value.size() && parsed > 0 &&
                  std::isfinite(parsed)
              ? std::optional<double>(parsed)
              : std::nullopt;
  }
  return dpi;
}
