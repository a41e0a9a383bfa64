// Geometry of the picture area Picture1 and the conversion of pointer pixels to its units.
#pragma once

#include <bit>
#include <cstdint>
#include <optional>

#include "shell/picture.h"

// The client area: the picture plus the picture area's 2-pixel border on top, left and right.
inline constexpr int kBorderWidth = 2;
inline constexpr int kClientWidth = kPictureWidth + 2 * kBorderWidth;  // 516
inline constexpr int kClientHeight = kPictureHeight + kBorderWidth;    // 386: the rest lies below
inline constexpr int kPictureAreaHeight = 768;  // only its top kClientHeight rows are in the window

// The inner region is 512 × 764 pixels and measures 14.882798 × 29.84375 units.
inline constexpr int kInnerWidthPixels = 512;
inline constexpr int kInnerHeightPixels = 764;
inline const float kInnerWidthUnits = std::bit_cast<float>(std::uint32_t{0x416E1FF1});
inline constexpr float kInnerHeightUnits = 29.84375f;

struct PictureUnits {
  float X;
  float Y;
};

// Converts a pixel offset from the inner region's top-left pixel, in single precision.
PictureUnits ToPictureUnits(int px, int py);

// True when the offset lies on the visible frame (the part of the inner region inside the window).
bool IsOverPicture(int px, int py);

// What a pointer move to (x, y) of the client area reports: a move over the picture, or any move
// while a button is held (the window keeps the pointer then, wherever it goes); nothing for a move
// over the edge.
std::optional<PictureUnits> PointerMoveUnits(int x, int y, bool button_held);
