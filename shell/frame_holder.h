// One of the window's hidden frame holders Image1 … Image18: a frame's stored stream and, once
// decoded, its picture.
#pragma once

#include <cstdint>
#include <span>

#include "shell/picture.h"

struct FrameHolder {
  std::span<const std::uint8_t> stream;  // the checked JPEG stream; empty for a ready-made picture
  Picture picture;  // before decoding: no pixels, and the whole picture's size as its box
  bool decoded = false;
};
