// Starting, watching and ending the viewer process.
#include "tests/e2e/viewer_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/e2e/child_environment.h"

// The path in `pattern` is kept because Stderr rereads the file on every call and the destructor
// unlinks it; mkstemp has already created the file and replaced the X's.
ViewerProcess::ViewerProcess(const std::map<std::string, std::string>& environment,
                             const std::string& executable,
                             const std::vector<std::string>& arguments) {
  char pattern[] = "/tmp/qov-e2e-stderr-XXXXXX";
  const int stderr_fd = mkstemp(pattern);
  if (stderr_fd < 0) throw std::runtime_error("cannot create a file for the viewer's stderr");
  stderr_path_ = pattern;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child gets the file as its stderr. The parent closes its own descriptor once the spawn is
  // done, and the child keeps its copy.
  posix_spawn_file_actions_adddup2(&actions, stderr_fd, STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // Signals that the test process ignores would stay ignored across exec. Resetting SIGINT and
  // SIGTERM to their defaults lets Signal(SIGTERM) end the viewer.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  // The test display, unless the test names another; no Wayland display unless the test names
  // one, for one would come first.
  auto changes = environment;
  const char* display = std::getenv("QOV_E2E_DISPLAY");
  // The caller's DISPLAY, even an empty one (which removes it), wins over QOV_E2E_DISPLAY.
  // try_emplace adds the empty WAYLAND_DISPLAY only where the caller named none.
  if (display && !changes.contains("DISPLAY")) changes["DISPLAY"] = display;
  changes.try_emplace("WAYLAND_DISPLAY", "");
  std::vector<std::string> variables = ChangedEnvironment(changes);
  // argv[0] is the executable's path, followed by the caller's arguments.
  std::vector<std::string> words{executable};
  words.insert(words.end(), arguments.begin(), arguments.end());
  // The arrays from Pointers are temporaries that live to the end of this full expression, so they
  // are still valid while posix_spawn runs.
  const int error = posix_spawn(&pid_, executable.c_str(), &actions, &attributes,
                                Pointers(words).data(), Pointers(variables).data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(stderr_fd);
  if (error != 0) throw std::runtime_error("cannot start " + executable);
}

ViewerProcess::~ViewerProcess() {
  // status_ is set only once WaitForExit has reaped the child. Otherwise the child is killed and
  // waited for here, so it leaves no zombie behind.
  if (!status_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  unlink(stderr_path_.c_str());
}

std::optional<int> ViewerProcess::WaitForExit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The loop polls with WNOHANG every 2 ms until the deadline. A timeout of 0 ms makes exactly one
  // check. Once the status is cached, later calls return it without calling waitpid, since a
  // reaped pid cannot be waited for again.
  while (!status_) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // A normal exit keeps its code: exit(1) gives 1. A death by signal is stored negated:
      // SIGKILL (9) gives -9.
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return status_;
}

std::string ViewerProcess::Stderr() const {
  std::ifstream file(stderr_path_);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// A line such as "Threads:\t1" matches the prefix "Threads:". stol skips the leading tab and
// returns 1. For "VmRSS:   5120 kB" it stops at the space and returns 5120. The result is -1 when
// the file cannot be read or the field is absent.
long ViewerProcess::StatusValue(const std::string& field) const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  }
  return -1;
}

void ViewerProcess::Signal(int signal) const {
  // The signal is sent without waiting; status_ only changes through a later WaitForExit.
  kill(pid_, signal);
}
