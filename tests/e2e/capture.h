// A picture read back from the screen, and which of the built-in frames it shows.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "frames/frame_set.h"
#include "shell/picture.h"

struct Capture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, row-major

  std::uint32_t At(int x, int y) const { return pixels[std::size_t(y * width + x)]; }
};

// The built-in frames of the set for the scale (1 or 2), decoded as the program decodes them.
const DecodedFrameSet& DecodedFrames(int scale = 1);

// True when every pixel of the capture that lies over the picture shows the frame's pixel there;
// the capture's top-left pixel is at (client_x, client_y) of the window's client area.
bool CaptureShows(const Capture& capture, int client_x, int client_y, const Picture& frame);

// The frame a capture of the whole client area shows, or -1 when it is none of them; a capture
// twice the client area's size each way is matched against the detailed frames.
int FrameIn(const Capture& capture);

// Calls `shown` (the frame on screen, or -1) until it returns the frame; false after the timeout.
bool WaitForFrame(const std::function<int()>& shown, int frame, std::chrono::milliseconds timeout);

// Calls `shown` until it returns a frame other than `frame`; returns it, or -1 after the timeout.
int WaitForFrameOtherThan(const std::function<int()>& shown, int frame,
                          std::chrono::milliseconds timeout);

// Calls `shown` until it returns the same frame for `quiet`; returns that frame, or -1 after the
// timeout.
int WaitForStableFrame(const std::function<int()>& shown, std::chrono::milliseconds quiet,
                       std::chrono::milliseconds timeout);

// Whether a capture of the whole client area has the sunken edge on its top, left and right (at
// twice the width in a capture of twice the size).
bool HasSunkenEdge(const Capture& capture);
