// The one place that knows every backend.
#include "shell/open_window_system.h"

#include "shell/backend_choice.h"
#include "shell/wayland/wayland_window_system.h"
#include "shell/x11/x11_window_system.h"

std::unique_ptr<WindowSystem> OpenWindowSystem() {
  switch (ChooseBackend(DisplayEnvironment::OfThisProcess())) {
    case Backend::X11:
      return std::make_unique<X11WindowSystem>();
    case Backend::Wayland:
      break;
  }
  return std::make_unique<WaylandWindowSystem>();
}
