// A client's window as sway's layout tree describes it.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

struct SwayWindow {
  int x = 0, y = 0, width = 0, height = 0;  // the client area, in output pixels
  std::string title;
  std::string app_id;
  bool floating = false;
};

// The window of the process in the tree `swaymsg -t get_tree -r` printed, or nothing.
std::optional<SwayWindow> FindWindowOf(const std::string& tree, pid_t pid);
