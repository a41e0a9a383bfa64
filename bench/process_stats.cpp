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

double MemoryMegabytes(pid_t pid, const std::string& file, const std::string& name) {
  std::ifstream figures("/proc/" + std::to_string(pid) + "/" + file);
  for (std::string line; std::getline(figures, line);) {
    if (line.rfind(name + ":", 0) == 0) return std::stod(line.substr(name.size() + 1)) / 1024;
  }
  return -1;
}

pid_t XServerPid(const std::string& display_name) {
  const char* test_display = std::getenv("QOV_E2E_DISPLAY");
  const std::string display = display_name.empty() && test_display ? test_display : display_name;
  if (display.empty()) throw std::runtime_error("run the benchmarks under scripts/with-xvfb");
  std::ifstream lock("/tmp/.X" + display.substr(1) + "-lock");
  pid_t pid = 0;
  lock >> pid;
  if (pid <= 0) throw std::runtime_error("cannot find the X server's pid");
  return pid;
}
