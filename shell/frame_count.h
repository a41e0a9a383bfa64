// How many frames the animation has: one motion cycle in 18 positions.
#pragma once

inline constexpr int kFrameCount = 18;
