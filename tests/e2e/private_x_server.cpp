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

// The lock file and the socket an X server of that number makes.
std::filesystem::path LockFile(int number) {
  return std::filesystem::path("/tmp") / (".X" + std::to_string(number) + "-lock");
}
std::filesystem::path Socket(int number) {
  return std::filesystem::path("/tmp/.X11-unix") / ("X" + std::to_string(number));
}

bool DisplayInUse(int number) {
  return std::filesystem::exists(LockFile(number)) || std::filesystem::exists(Socket(number));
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

PrivateXServer::~PrivateXServer() {
  if (process_->WaitForExit(std::chrono::milliseconds(0))) return;
  process_->Signal(SIGTERM);
  if (!process_->WaitForExit(std::chrono::seconds(3))) Kill();
}

void PrivateXServer::Kill() {
  process_->Signal(SIGKILL);
  process_->WaitForExit(std::chrono::seconds(2));
  std::error_code ignored;
  std::filesystem::remove(LockFile(number_), ignored);
  std::filesystem::remove(Socket(number_), ignored);
}
