// Choosing the windowing backend.
#include "shell/backend_choice.h"

#include <cstdlib>

#include "shell/platform_error.h"

namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

DisplayEnvironment DisplayEnvironment::OfThisProcess() {
  return {Variable("DISPLAY"), Variable("WAYLAND_DISPLAY")};
}

Backend ChooseBackend(const DisplayEnvironment& environment) {
  if (!environment.display.empty()) return Backend::X11;
  if (!environment.wayland_display.empty()) return Backend::Wayland;
  throw PlatformError("no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
}
