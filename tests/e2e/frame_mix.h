// Mixes of the built-in frames as a screen shows them at speed: made exactly in linear light, and
// told apart again in a capture by fitting each frame's share of it.
#pragma once

#include <array>
#include <chrono>
#include <functional>

#include "frames/frame_set.h"
#include "tests/e2e/capture.h"

using MixShares = std::array<double, kFrameCount>;

// The longest time between two captures of a picture at speed that still tells the direction it
// moves in: at the fastest speed the tests watch (a tick of 6.7 ms) the picture moves on less than
// half the cycle in that time; a capture that comes later may have missed enough refreshes to be
// half a turn on, which reads either way.
inline constexpr std::chrono::milliseconds kStepWatchGap{55};

// How the picture moved between pairs of captures taken back to back: pairs whose captures came
// at most kStepWatchGap apart, and how many of those moved forward and backward.
struct PairSteps {
  int pairs = 0;
  int forward = 0;
  int backward = 0;
  int mixes = 0;  // captures that span more than one frame and a third
};

// Takes pairs of captures with `grab`, `apart` after each other, until `wanted` pairs came close
// enough together, or the timeout passes.
PairSteps WatchPairs(const std::function<Capture()>& grab, std::chrono::milliseconds apart,
                     int wanted, std::chrono::milliseconds timeout);

// Every frame for as long: what a refresh spanning many turns of the cycle shows.
inline constexpr MixShares kEvenMix = [] {
  MixShares shares{};
  for (double& share : shares) share = 1.0 / kFrameCount;
  return shares;
}();

// The largest difference, in levels of any colour, between a capture of the whole client area and
// the exact mix of the frames (of the capture's scale) with the shares given, over the picture.
int LevelsFromMix(const Capture& capture, const MixShares& shares);

// Each frame's share of the picture in a capture of the whole client area: a least-squares fit in
// linear light over the pixels where the frames differ, negative shares cut to nothing, the rest
// summing to 1.
MixShares FitShares(const Capture& capture);

// Where in the cycle a mix lies, 0 up to 18: the circular mean of the frames by their shares.
double CycleCentre(const MixShares& shares);

// Where in the cycle a capture of the whole client area lies: the frame it shows exactly, or the
// centre of the mix it shows.
double PositionIn(const Capture& capture);

// How many frames a mix spans: 1 over the sum of the squared shares.
double Spread(const MixShares& shares);
