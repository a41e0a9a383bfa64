// Conversion of pointer pixels to the picture area's units, and which pointer moves count.
#include "shell/picture_area.h"

PictureUnits ToPictureUnits(int px, int py) {
  return {static_cast<float>(px) * kInnerWidthUnits / static_cast<float>(kInnerWidthPixels),
          static_cast<float>(py) * kInnerHeightUnits / static_cast<float>(kInnerHeightPixels)};
}

bool IsOverPicture(int px, int py) {
  return px >= 0 && px < kPictureWidth && py >= 0 && py < kPictureHeight;
}

std::optional<PictureUnits> PointerMoveUnits(int x, int y, bool button_held) {
  const int px = x - kBorderWidth;
  const int py = y - kBorderWidth;
  if (!IsOverPicture(px, py) && !button_held) return std::nullopt;
  return ToPictureUnits(px, py);
}
