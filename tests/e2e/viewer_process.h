// The real viewer, started as a child process for an end-to-end test.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

class ViewerProcess {
 public:
  // Starts the executable with the test display (and no Wayland display), the given variables
  // changed (an empty value removes one), stderr captured, and SIGINT and SIGTERM at their
  // defaults.
  explicit ViewerProcess(const std::map<std::string, std::string>& environment = {},
                         const std::string& executable = QOV_EXECUTABLE,
                         const std::vector<std::string>& arguments = {});
  ~ViewerProcess();  // kills the viewer if it still runs
  ViewerProcess(const ViewerProcess&) = delete;
  ViewerProcess& operator=(const ViewerProcess&) = delete;

  pid_t pid() const { return pid_; }

  // The exit status once the process has exited within the timeout; nothing if it still runs
  // (or was killed by a signal: then -signal).
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout);

  // What the viewer wrote on stderr so far.
  std::string Stderr() const;

  // A number from /proc/PID/status ("Threads", or "VmRSS" in kB), or -1 once the process is gone.
  long StatusValue(const std::string& field) const;

  void Signal(int signal) const;

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string stderr_path_;
};
