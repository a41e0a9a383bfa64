// Choosing the order of the windowing backends.
#include "shell/backend_choice.h"

#include <cstdlib>

#include "shell/platform_error.h"

namespace {

// An unset variable and one set to the empty string both come back empty, so BackendOrder treats
// them alike.
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

DisplayEnvironment DisplayEnvironment::OfThisProcess() {
  return {Variable("DISPLAY"), Variable("WAYLAND_DISPLAY")};
}

std::vector<Backend> BackendOrder(const DisplayEnvironment& environment) {
  std::vector<Backend> order;
  // Wayland goes first when both are named. An X display alone gives X11 only.
  if (!environment.wayland_display.empty()) order.push_back(Backend::Wayland);
  if (!environment.display.empty()) order.push_back(Backend::X11);
  if (order.empty()) {
    throw PlatformError("no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
  }
  return order;
}
