// The one place that knows every backend.
#include "shell/open_window_system.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <string>

#include "shell/backend_choice.h"
#include "shell/platform_error.h"
#include "shell/sdl/sdl_module.h"
#include "shell/x11/x11_window_system.h"

namespace {

// The folder of the running executable, from the kernel rather than from anything the caller
// controls.
std::string ExecutableFolder() {
  std::array<char, 4096> path{};
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (length <= 0) return "";
  const std::string executable(path.data(), static_cast<std::size_t>(length));
  return executable.substr(0, executable.rfind('/'));
}

std::unique_ptr<WindowSystem> OpenSdlWindowSystem() {
  std::string reason;
  for (const std::string& folder : {ExecutableFolder(), std::string(QOV_MODULE_DIR)}) {
    const std::string path = folder + "/" + kSdlModuleName;
    if (access(path.c_str(), F_OK) != 0) continue;
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      reason = dlerror();
      break;
    }
    auto* open =
        reinterpret_cast<decltype(&QovOpenSdlWindowSystem)>(dlsym(module, kSdlModuleEntryPoint));
    if (!open) throw PlatformError(path + " has no " + kSdlModuleEntryPoint);
    // The module stays loaded for the rest of the run.
    return std::unique_ptr<WindowSystem>(open());
  }
  throw PlatformError(
      "the SDL window is not available: " +
      (reason.empty() ? std::string(kSdlModuleName) + " is not installed" : reason));
}

}  // namespace

std::unique_ptr<WindowSystem> OpenWindowSystem() {
  switch (ChooseBackend(DisplayEnvironment::OfThisProcess())) {
    case Backend::X11:
      return std::make_unique<X11WindowSystem>();
    case Backend::Sdl:
      break;
  }
  return OpenSdlWindowSystem();
}
