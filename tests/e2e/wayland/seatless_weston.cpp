// Starting weston's headless backend beside the private sway.
#include "tests/e2e/wayland/seatless_weston.h"

#include <signal.h>

#include <filesystem>
#include <stdexcept>
#include <thread>

#include "tests/e2e/wayland/private_compositor.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kSocket = "qov-seatless-weston";

}  // namespace

// sway_ is a reference, so the PrivateCompositor must outlive this object.
SeatlessWeston::SeatlessWeston(const PrivateCompositor& sway) : sway_(sway) {
  const CompositorCommand weston = UnprivilegedCommand(
      "/usr/bin/weston", {"--backend=headless-backend.so", "--use-pixman", "--no-config",
                          "--idle-time=0", std::string("--socket=") + kSocket});
  // Weston runs in sway's environment, so its socket lands in sway's runtime folder.
  auto environment = sway.Environment();
  environment["WAYLAND_DISPLAY"] = "";  // not a client of the sway
  process_ = std::make_unique<ViewerProcess>(environment, weston.executable, weston.arguments);
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!std::filesystem::exists(sway.runtime_dir() + "/" + kSocket)) {
    // WaitForExit(0ms) checks without waiting. A weston that already exited fails at once with its
    // stderr instead of running out the 5 s.
    if (std::chrono::steady_clock::now() >= deadline || process_->WaitForExit(0ms)) {
      throw std::runtime_error("the headless weston did not start: " + process_->Stderr());
    }
    std::this_thread::sleep_for(10ms);
  }
}

SeatlessWeston::~SeatlessWeston() {
  // SIGTERM first, and SIGKILL if weston has not exited within 3 s; then up to 2 s more for it to
  // end.
  process_->Signal(SIGTERM);
  if (!process_->WaitForExit(3s)) process_->Signal(SIGKILL);
  process_->WaitForExit(2s);
}

std::map<std::string, std::string> SeatlessWeston::Environment() const {
  auto environment = sway_.Environment();
  // Only WAYLAND_DISPLAY differs from sway's, so a client finds this weston's socket in the same
  // runtime folder.
  environment["WAYLAND_DISPLAY"] = kSocket;
  return environment;
}
