// What /proc tells about a process: CPU time and memory.
#pragma once

#include <sys/types.h>

#include <string>

// User + system CPU time so far, in seconds.
double CpuSeconds(pid_t pid);

// The pid of the X server behind the test display, from its lock file.
pid_t XServerPid();
