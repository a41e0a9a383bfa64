// Opens the window system that the environment calls for.
#pragma once

#include <memory>

#include "shell/window_system.h"

// Connects and creates the hidden window; throws PlatformError.
std::unique_ptr<WindowSystem> OpenWindowSystem();
