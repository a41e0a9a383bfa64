// Crops that show what the detailed frames add on a screen of two pixels a pixel: the same region
// of the picture in the window at scale 1, doubled, beside the window at scale 2.
#pragma once

#include <functional>
#include <string>

#include "tests/e2e/capture.h"

// The frame the crops show, and where: the head of the engine, in pixels of the ordinary set.
inline constexpr int kCropFrame = 5;
inline constexpr int kCropLeft = 190, kCropTop = 12, kCropWidth = 100, kCropHeight = 75;

// The region of the picture cut from captures of the whole client area at scale 1 and at scale 2,
// the first doubled, side by side with a grey gap; 2 × kCropWidth × 2 pixels across each.
Capture SideBySide(const Capture& scale_one, const Capture& scale_two);

// Stops playback and steps to the frame: `type` types '/' or '.' into the window, `shown` tells
// the frame on screen (or -1). Throws when the window does not follow.
void StopAt(int frame, const std::function<void(char)>& type, const std::function<int()>& shown);

// Writes the capture as a PNG file; throws when it cannot.
void WritePng(const Capture& capture, const std::string& path);
