// Starting and stopping a test's own Xvfb.
#include "tests/e2e/private_x_server.h"

#include <X11/Xlib.h>
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

bool DisplayInUse(int number) {
  const std::string digits = std::to_string(number);
  return std::filesystem::exists(std::filesystem::path("/tmp") / (".X" + digits + "-lock")) ||
         std::filesystem::exists(std::filesystem::path("/tmp/.X11-unix") / ("X" + digits));
}

}  // namespace

PrivateXServer::PrivateXServer(const std::vector<std::string>& options, int depth,
                               bool as_another_user) {
  for (number_ = 150; DisplayInUse(number_); ++number_) {
  }
  // Formatted by snprintf: g++ 12 at -O3 warns falsely about joining these as strings.
  char name[16], screen[32];
  std::snprintf(name, sizeof name, ":%d", number_);
  std::snprintf(screen, sizeof screen, "1024x768x%d", depth);
  name_ = name;
  std::vector<std::string> arguments{name_, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  std::string program = "/usr/bin/Xvfb";
  if (as_another_user) {
    arguments.insert(arguments.begin(),
                     {"--reuid=65534", "--regid=65534", "--clear-groups", program});
    program = "/usr/bin/setpriv";
  }
  process_ =
      std::make_unique<ViewerProcess>(std::map<std::string, std::string>{}, program, arguments);
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  Display* display = nullptr;
  while (!(display = XOpenDisplay(name_.c_str())) && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!display) throw std::runtime_error("the private X server did not start");
  XCloseDisplay(display);
}

void PrivateXServer::Kill() {
  process_->Signal(SIGKILL);
  process_->WaitForExit(std::chrono::seconds(2));
}
