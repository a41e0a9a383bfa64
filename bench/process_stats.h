// What /proc tells about a process: CPU time and memory.
#pragma once

#include <sys/types.h>

#include <string>

// CPU time used so far by all the process's threads, in seconds.
double CpuSeconds(pid_t pid);

// The pid of the X server behind the test display, from its lock file.
pid_t XServerPid();
