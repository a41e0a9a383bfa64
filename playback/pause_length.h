// How long a pause of a given count lasts, and how long a tick takes besides its pause.
#pragma once

#include <chrono>

// A whole count c ≥ 0 gives c + 1 counts, a fractional one its whole part + 1, a negative one none;
// each count lasts 1 µs. Lengths beyond a century are held at a century, which keeps the deadline
// arithmetic defined for any pointer position the platform can report.
std::chrono::microseconds PauseLength(double count);

// The time a tick's own work takes besides its pause: stepping, showing and the event pump. It is
// fixed, so that ticks are the same length on any machine, and not zero, so that a tick whose pause
// counts nothing (a negative count) still takes time and a second holds a finite number of ticks;
// one count's length keeps the nearest edge of the picture the fastest place there is.
inline constexpr std::chrono::microseconds kTickTime{1};
