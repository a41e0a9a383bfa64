// Trying the windowing backends in turn.
#include "shell/backend_fallback.h"

namespace {

const char* InsteadText(Backend backend) {
  return backend == Backend::X11 ? "using the X display instead" : "using Wayland instead";
}

}  // namespace

std::unique_ptr<WindowSystem> OpenFirstAvailable(
    const std::vector<Backend>& order, const BackendOpener& open,
    const std::function<void(const std::string&)>& tell) {
  std::string reasons;
  std::string unfit;  // why a backend gave way, told once another opens
  for (std::size_t at = 0; at < order.size(); ++at) {
    try {
      // another_left is false only on the last attempt, so only an earlier backend may throw
      // UnfitBackend.
      auto window_system = open(order[at], at + 1 < order.size());
      // The last unfit reason is told only once a later backend opens. A plain PlatformError
      // between them leaves it in place.
      if (!unfit.empty()) tell(unfit + "; " + InsteadText(order[at]));
      return window_system;
    } catch (const UnfitBackend& error) {
      unfit = error.what();
      reasons += (reasons.empty() ? "" : "; ") + unfit;
    } catch (const PlatformError& error) {
      reasons += (reasons.empty() ? "" : "; ") + std::string(error.what());
    }
  }
  // Reached only when every backend threw. An empty order throws with an empty message.
  throw PlatformError(reasons);
}
