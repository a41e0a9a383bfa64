// Starting and stopping a test's own Xvfb.
#include "tests/e2e/private_x_server.h"

#include <X11/Xlib.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The lock file and the socket an X server of that number makes. (Formatted by snprintf: g++ 12
// at -O3 warns falsely about joining such names as strings.)
std::filesystem::path LockFile(int number) {
  char path[64];
  std::snprintf(path, sizeof path, "/tmp/.X%d-lock", number);
  return path;
}
std::filesystem::path Socket(int number) {
  char path[64];
  std::snprintf(path, sizeof path, "/tmp/.X11-unix/X%d", number);
  return path;
}

bool DisplayInUse(int number) {
  return std::filesystem::exists(LockFile(number)) || std::filesystem::exists(Socket(number));
}

}  // namespace

PrivateXServer::PrivateXServer(const std::vector<std::string>& options, int depth,
                               bool as_another_user) {
  // Numbers from one spread by the process id, so that test runs side by side rarely meet; a
  // server that finds its number taken exits at once, and the next number is tried.
  number_ = 150 + static_cast<int>(getpid() % 400);
  for (int tries = 0; tries < 20; ++tries, ++number_) {
    if (DisplayInUse(number_)) continue;
    if (Start(options, depth, as_another_user)) return;
  }
  throw std::runtime_error("the private X server did not start");
}

bool PrivateXServer::Start(const std::vector<std::string>& options, int depth,
                           bool as_another_user) {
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
  while (Clock::now() < deadline) {
    // A server that exited found its number taken: whoever answers there is not ours.
    if (process_->WaitForExit(std::chrono::milliseconds(0))) return false;
    if (Display* display = XOpenDisplay(name_.c_str())) {
      XCloseDisplay(display);
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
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
