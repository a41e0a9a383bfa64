// Starting weston's Wayland backend inside the private sway.
#include "tests/e2e/wayland/nested_weston.h"

#include <signal.h>

#include <filesystem>
#include <stdexcept>
#include <thread>

#include "tests/e2e/wayland/private_compositor.h"

namespace {

using namespace std::chrono_literals;

// The socket weston makes in sway's runtime folder. The constructor waits for that file, and
// Environment points clients at it.
constexpr const char* kSocket = "qov-nested-weston";

}  // namespace

std::string NestedWeston::MissingTools() {
  if (std::filesystem::exists("/usr/bin/weston")) return "";
  return "/usr/bin/weston is not installed (apt-get install weston)";
}

// Keeps `sway` by reference, so the compositor must outlive this object.
NestedWeston::NestedWeston(const PrivateCompositor& sway) : sway_(sway) {
  // In sway's folder, which belongs to whoever runs sway.
  const CompositorCommand weston = UnprivilegedCommand(
      "/usr/bin/weston",
      {"--backend=wayland-backend.so", "--use-pixman", "--shell=desktop-shell.so", "--no-config",
       "--idle-time=0", "--width=600", "--height=500", std::string("--socket=") + kSocket});
  process_ =
      std::make_unique<ViewerProcess>(sway.Environment(), weston.executable, weston.arguments);
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  // Stops polling early once weston has exited, and then falls through to the throw with weston's
  // stderr.
  while (std::chrono::steady_clock::now() < deadline && !process_->WaitForExit(0ms)) {
    const auto window = sway.WindowOf(process_->pid());
    // Both are needed: the window alone does not show that weston has made its socket for clients
    // yet.
    if (window && std::filesystem::exists(sway.runtime_dir() + "/" + kSocket)) {
      area_ = *window;
      return;
    }
    std::this_thread::sleep_for(10ms);
  }
  throw std::runtime_error("the nested weston did not start: " + process_->Stderr());
}

// SIGTERM first, SIGKILL only if weston is still running after 3 s, then up to 2 s more to reap
// it.
NestedWeston::~NestedWeston() {
  process_->Signal(SIGTERM);
  if (!process_->WaitForExit(3s)) process_->Signal(SIGKILL);
  process_->WaitForExit(2s);
}

// Everything else, such as the runtime folder, comes from sway, because weston's socket lies in
// that folder.
std::map<std::string, std::string> NestedWeston::Environment() const {
  auto environment = sway_.Environment();
  environment["WAYLAND_DISPLAY"] = kSocket;
  return environment;
}
