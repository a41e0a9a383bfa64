// A display mode's refresh interval, from the timings RandR reports for it.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

struct ModeTimings {
  std::uint32_t dot_clock = 0;  // pixels a second
  int htotal = 0;               // pixels a line, blanking included
  int vtotal = 0;               // lines a frame, blanking included
  bool interlace = false;       // two fields a frame, each a refresh
  bool double_scan = false;     // each line drawn twice
};

// Nothing where the timings are unknown (a virtual screen reports zeros).
std::optional<std::chrono::nanoseconds> RefreshInterval(const ModeTimings& mode);
