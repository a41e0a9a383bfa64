// A run of playback ticks during which nothing arrives: every tick as long as the one before and
// every one stepping the frame alike, so the whole run is known from its first tick.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>

#include "shell/frame_count.h"

// How long each of the 18 frames was current during some stretch of time, in nanoseconds.
using FrameWeights = std::array<std::int64_t, kFrameCount>;

struct TickRun {
  using Clock = std::chrono::steady_clock;

  Clock::time_point start;  // when the first tick began
  Clock::duration tick;     // how long each tick lasts, its pause and its own work together
  int first_frame = 0;      // the frame the first tick shows, 0 … 17
  int step = 0;             // what each further tick adds to the frame, modulo 18: 0, 1 or 17

  // The tick during which `t` falls, counted from 0; an arrival at the very end of a tick, where
  // its event pump runs, belongs to that tick, and one before the start to the first.
  std::int64_t TickAt(Clock::time_point t) const;
  // The tick whose frame is on show at `t`: a new tick's from the moment it begins.
  std::int64_t ShownAt(Clock::time_point t) const { return t <= start ? 0 : (t - start) / tick; }
  // The frame shown by tick `index`.
  int FrameOf(std::int64_t index) const;
  // When tick `index` ends with its event pump.
  Clock::time_point EndOf(std::int64_t index) const { return start + (index + 1) * tick; }
  // The first moment after `t` at which the run shows another frame than at `t`; the end of time
  // where it never does.
  Clock::time_point NextChangeAfter(Clock::time_point t) const;
};

// Adds to `weights` how long each frame was current within [from, to) while `run` was shown.
// Works in closed form, whatever the number of ticks.
void AddExposure(const TickRun& run, TickRun::Clock::time_point from, TickRun::Clock::time_point to,
                 FrameWeights& weights);
