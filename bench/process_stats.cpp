// Reading /proc.
#include "bench/process_stats.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

double CpuSeconds(pid_t pid) {
  // The scheduler's own count, in nanoseconds, of every thread; /proc/PID/stat counts only in
  // 10 ms clock ticks, too coarse for a process that sleeps almost all the time.
  double nanoseconds = 0;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  for (const auto& task : std::filesystem::directory_iterator(tasks)) {
    std::ifstream schedstat(task.path() / "schedstat");
    double runtime = 0;
    if (schedstat >> runtime) nanoseconds += runtime;
  }
  return nanoseconds / 1e9;
}

pid_t XServerPid() {
  const char* display = std::getenv("QOV_E2E_DISPLAY");
  if (!display) throw std::runtime_error("run the benchmarks under scripts/with-xvfb");
  std::ifstream lock(std::string("/tmp/.X") + (display + 1) + "-lock");
  pid_t pid = 0;
  lock >> pid;
  if (pid <= 0) throw std::runtime_error("cannot find the X server's pid");
  return pid;
}
