// The start-up moments that the traced viewer writes to $QOV_TRACE_FILE ("name nanoseconds" on
// the monotonic clock), read back by the benchmark that started it.
#pragma once

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

// Adds each moment of the trace to `moments`, in milliseconds since `exec`, and removes the file.
inline void TakeTraceMoments(const std::string& path, std::chrono::steady_clock::time_point exec,
                             std::map<std::string, std::vector<double>>& moments) {
  std::ifstream trace(path);
  std::string name;
  long long nanoseconds = 0;
  while (trace >> name >> nanoseconds) {
    const std::chrono::steady_clock::time_point when{std::chrono::nanoseconds(nanoseconds)};
    moments[name].push_back(std::chrono::duration<double, std::milli>(when - exec).count());
  }
  std::remove(path.c_str());
}
