// How long a pause of a given count lasts.
#pragma once

#include <chrono>

// A whole count c ≥ 0 gives c + 1 counts, a fractional one its whole part + 1, a negative one none;
// each count lasts 1 µs. Lengths beyond a century are held at a century, which keeps the deadline
// arithmetic defined for any pointer position the platform can report.
std::chrono::microseconds PauseLength(double count);
