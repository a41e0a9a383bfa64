// Reading /proc.
#include "bench/process_stats.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

double CpuSeconds(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Fields after the command name, which sits in brackets and may hold spaces.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double utime = 0, stime = 0;
  for (int index = 3; fields >> field; ++index) {
    if (index == 14) utime = std::stod(field);
    if (index == 15) {
      stime = std::stod(field);
      break;
    }
  }
  return (utime + stime) / double(sysconf(_SC_CLK_TCK));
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
