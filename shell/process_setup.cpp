// Signal dispositions and timer slack for the viewer's process.
#include "shell/process_setup.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <initializer_list>

// Looks at SIGINT and SIGTERM in turn and installs the exiting handler only where the current
// disposition is not SIG_IGN.
void EndOnTerminationSignals() {
  for (int signal_number : {SIGINT, SIGTERM}) {
    struct sigaction current {};
    sigaction(signal_number, nullptr, &current);
    if (current.sa_handler == SIG_IGN) continue;
    struct sigaction ending {};
    // A captureless lambda converts to a plain handler; _exit is async-signal-safe and skips
    // atexit handlers.
    ending.sa_handler = [](int) { _exit(0); };
    sigaction(signal_number, &ending, nullptr);
  }
}

void WakeOnTime() {
  // A slack of 1 ns; passing 0 would restore the default.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}
