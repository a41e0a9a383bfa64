// Opening the first windowing backend that can be had, falling back on the next.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/backend_choice.h"
#include "shell/platform_error.h"
#include "shell/window_system.h"

// A backend that connected but would serve the user worse than the next one can (a Wayland
// window without a title bar where an X display is offered): the user is told why when the next
// one opens instead.
struct UnfitBackend : PlatformError {
  using PlatformError::PlatformError;
};

// Opens one backend, knowing whether another is left to try should it fail; throws
// PlatformError (or UnfitBackend, only where another is left).
using BackendOpener =
    std::function<std::unique_ptr<WindowSystem>(Backend backend, bool another_left)>;

// Tries the backends in order and returns the first that opens. Where an unfit one gave way to
// another, `tell` receives one line saying so. Where none opens, throws PlatformError naming every
// backend's reason in one line.
std::unique_ptr<WindowSystem> OpenFirstAvailable(
    const std::vector<Backend>& order, const BackendOpener& open,
    const std::function<void(const std::string&)>& tell);
