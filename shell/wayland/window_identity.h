// What the Wayland window tells the compositor about itself.
#pragma once

#include <string>

#include "shell/window_title.h"

// The desktop entry's name, which desktops match windows to.
inline constexpr char kAppId[] = "org.qov.qov";

// The title as the protocol takes it, ending in a NUL.
inline const char* WindowTitle() {
  static const std::string title(kWindowTitle);
  return title.c_str();
}
