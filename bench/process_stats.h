// What /proc tells about a process: CPU time and memory.
#pragma once

#include <sys/types.h>

#include <string>

// User + system CPU time so far, in seconds.
double CpuSeconds(pid_t pid);

// A "Vm…" line of /proc/PID/status, in kB (VmHWM is the peak resident size).
long StatusKilobytes(pid_t pid, const std::string& field);

// The pid of the X server behind the test display, from its lock file.
pid_t XServerPid();
