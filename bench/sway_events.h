// sway's window events, heard on its IPC socket: when a client's window first appears (sway maps
// it on the commit that brings its first picture), and each change of its title.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>

class SwayEvents {
 public:
  using Clock = std::chrono::steady_clock;

  // Connects to the IPC socket and subscribes to window events; throws when it cannot.
  explicit SwayEvents(const std::string& ipc_socket);
  ~SwayEvents();
  SwayEvents(const SwayEvents&) = delete;
  SwayEvents& operator=(const SwayEvents&) = delete;

  // When the process's window appeared, or nothing by the deadline.
  std::optional<Clock::time_point> WaitForNewWindow(pid_t pid, Clock::time_point deadline);
  // How many times the process's window changed its title until the deadline.
  long CountTitleChanges(pid_t pid, Clock::time_point deadline);

 private:
  // The next window event's change ("new", "title" …) and the pid of its window, or nothing by
  // the deadline.
  std::optional<std::pair<std::string, pid_t>> NextEvent(Clock::time_point deadline);
  bool ReadFully(void* into, std::size_t size, Clock::time_point deadline);

  int socket_ = -1;
};
