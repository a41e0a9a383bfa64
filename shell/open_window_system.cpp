// The one place that knows every backend.
#include "shell/open_window_system.h"

#include <cstdio>

#include "shell/backend_choice.h"
#include "shell/backend_fallback.h"
#include "shell/wayland/wayland_window_system.h"
#include "shell/x11/x11_window_system.h"

std::unique_ptr<WindowSystem> OpenWindowSystem() {
  const auto open = [](Backend backend, bool another_left) -> std::unique_ptr<WindowSystem> {
    if (backend == Backend::X11) return std::make_unique<X11WindowSystem>();
    // Undecorated only where there is nothing better to fall back on.
    return std::make_unique<WaylandWindowSystem>(another_left ? UndecoratedWindow::Refuse
                                                              : UndecoratedWindow::Accept);
  };
  const auto tell = [](const std::string& line) {
    std::fprintf(stderr, "qov: %s\n", line.c_str());
  };
  return OpenFirstAvailable(BackendOrder(DisplayEnvironment::OfThisProcess()), open, tell);
}
