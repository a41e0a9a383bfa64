// Choosing the frame set, buffer scale and cursor scale from what the compositor says about
// density.
#include "shell/wayland/surface_scale.h"

#include <algorithm>

// 180 (1.5×) gives detailed frames at buffer scale 1 with a viewport; exactly 120 gives the
// defaults; output scale 3 still gives buffer scale 2.
SurfaceScale ChooseSurfaceScale(std::optional<int> preferred_scale, int output_scale) {
  if (preferred_scale) {
    return *preferred_scale > kFractionalScaleUnit ? SurfaceScale{2, 1, true} : SurfaceScale{};
  }
  return output_scale >= 2 ? SurfaceScale{2, 2, false} : SurfaceScale{};
}

// At scale 2 with a 24×24 ordinary image, 48×48 fits and 36×36 does not; without an ordinary image
// only divisibility counts.
bool DetailedCursorFits(std::optional<CursorImageSize> detailed,
                        std::optional<CursorImageSize> ordinary, int scale) {
  if (!detailed || scale < 1) return false;
  const auto times = static_cast<std::uint32_t>(scale);
  const CursorImageSize least = ordinary.value_or(CursorImageSize{});
  return detailed->width % times == 0 && detailed->height % times == 0 &&
         detailed->width >= least.width * times && detailed->height >= least.height * times;
}

// 150 gives 2 and 120 gives 1; zero or less still gives 1.
int CursorScale(std::optional<int> preferred_scale, int output_scale) {
  if (preferred_scale) {
    return std::max(1, (*preferred_scale + kFractionalScaleUnit - 1) / kFractionalScaleUnit);
  }
  return std::max(1, output_scale);
}

void OutputScales::SetScale(std::uint32_t output, int scale) {
  if (const auto known = scales_.find(output); known != scales_.end()) {
    known->second = std::max(scale, 1);
  }
}

void OutputScales::Remove(std::uint32_t output) {
  scales_.erase(output);
  entered_.erase(output);
}

// Unknown outputs are ignored, so entered_ stays within scales_.
void OutputScales::Enter(std::uint32_t output) {
  if (scales_.contains(output)) entered_.insert(output);
}

// With outputs at scales 1 and 2 and the window on the first, 1; on neither, 2.
int OutputScales::WindowScale() const {
  int largest = 1;
  for (const auto& [output, scale] : scales_) {
    if (entered_.empty() || entered_.contains(output)) largest = std::max(largest, scale);
  }
  return largest;
}
