// A wait's remaining time as the kernel's sleeping calls take it.
#pragma once

#include <chrono>
#include <ctime>

inline timespec ToTimespec(std::chrono::steady_clock::duration duration) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(duration - seconds);
  return {static_cast<time_t>(seconds.count()), static_cast<long>(nanoseconds.count())};
}
