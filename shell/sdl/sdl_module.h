// The SDL window as a loadable module, qov-sdl.so.
#pragma once

#include "shell/window_system.h"

// Connects and creates the hidden window; throws PlatformError. The caller owns the result.
extern "C" __attribute__((visibility("default"))) WindowSystem* QovOpenSdlWindowSystem();

inline constexpr char kSdlModuleName[] = "qov-sdl.so";
inline constexpr char kSdlModuleEntryPoint[] = "QovOpenSdlWindowSystem";
