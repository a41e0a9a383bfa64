// Opens the window system that the environment calls for.
#pragma once

#include <memory>

#include "shell/window_system.h"

// Connects and creates the hidden window: on Wayland wherever WAYLAND_DISPLAY names a compositor
// that answers, else on the X display. Throws PlatformError when neither can be had.
std::unique_ptr<WindowSystem> OpenWindowSystem();
