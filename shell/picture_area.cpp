// Conversion of pointer pixels to the picture area's units.
#include "shell/picture_area.h"

PictureUnits ToPictureUnits(int px, int py) {
  return {static_cast<float>(px) * kInnerWidthUnits / static_cast<float>(kInnerWidthPixels),
          static_cast<float>(py) * kInnerHeightUnits / static_cast<float>(kInnerHeightPixels)};
}

bool IsOverPicture(int px, int py) {
  return px >= 0 && px < kPictureWidth && py >= 0 && py < kPictureHeight;
}
