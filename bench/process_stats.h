// What /proc tells about a process: CPU time and memory.
#pragma once

#include <sys/types.h>

#include <string>

// CPU time used so far by all the process's threads, in seconds.
double CpuSeconds(pid_t pid);

// A "Name:   123 kB" figure of /proc/PID/smaps_rollup (such as "Pss") or /proc/PID/status (such
// as "VmHWM", "VmRSS"), in MB; -1 when it cannot be read.
double MemoryMegabytes(pid_t pid, const std::string& file, const std::string& name);

// The pid of the X server behind a display (the test display by default), from its lock file.
pid_t XServerPid(const std::string& display = "");
