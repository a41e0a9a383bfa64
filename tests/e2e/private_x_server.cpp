// Starting and stopping a test's own Xvfb.
#include "tests/e2e/private_x_server.h"

#include <X11/Xlib.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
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

PrivateXServer::PrivateXServer(const XServerSettings& settings) {
  if (settings.with_authorization) WriteCookieFile();
  // Numbers from one spread by the process id, so that test runs side by side rarely meet; a
  // server that finds its number taken exits at once, and the next number is tried.
  number_ = 150 + static_cast<int>(getpid() % 400);
  for (int tries = 0; tries < 20; ++tries, ++number_) {
    if (DisplayInUse(number_)) continue;
    if (Start(settings)) return;
  }
  if (!cookie_file_.empty()) std::filesystem::remove(cookie_file_);
  throw std::runtime_error("the private X server did not start");
}

bool PrivateXServer::Start(const XServerSettings& settings) {
  char name[16];
  std::snprintf(name, sizeof name, ":%d", number_);
  name_ = name;
  std::vector<std::string> arguments{
      name_,       "-screen", "0",       settings.size + "x" + std::to_string(settings.depth),
      "-nolisten", "tcp",     "-noreset"};
  if (!cookie_file_.empty()) arguments.insert(arguments.end(), {"-auth", cookie_file_});
  arguments.insert(arguments.end(), settings.options.begin(), settings.options.end());
  std::vector<std::string> launcher = settings.launcher;
  if (settings.as_another_user) {
    launcher.insert(launcher.end(),
                    {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  }
  std::string program = "/usr/bin/Xvfb";
  if (!launcher.empty()) {
    arguments.insert(arguments.begin(), program);
    arguments.insert(arguments.begin(), launcher.begin() + 1, launcher.end());
    program = launcher.front();
  }
  process_ =
      std::make_unique<ViewerProcess>(std::map<std::string, std::string>{}, program, arguments);
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (Clock::now() < deadline) {
    // A server that exited found its number taken: whoever answers there is not ours.
    if (process_->WaitForExit(std::chrono::milliseconds(0))) return false;
    if (Answers()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

bool PrivateXServer::Answers() {
  static char kProtocol[] = "MIT-MAGIC-COOKIE-1";
  if (!cookie_file_.empty()) {
    XSetAuthorization(kProtocol, sizeof kProtocol - 1, cookie_.data(), int(cookie_.size()));
  }
  Display* display = XOpenDisplay(name_.c_str());
  XSetAuthorization(nullptr, 0, nullptr, 0);  // back to the usual way of finding a cookie
  if (display) XCloseDisplay(display);
  return display != nullptr;
}

// A cookie file as xauth writes it, with one entry that the server takes for any display.
void PrivateXServer::WriteCookieFile() {
  std::ifstream("/dev/urandom").read(cookie_.data(), std::streamsize(cookie_.size()));
  char path[] = "/tmp/qov-e2e-cookie-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) throw std::runtime_error("cannot make a cookie file");
  close(fd);
  cookie_file_ = path;
  std::string entry;
  const auto field = [&entry](std::string_view bytes) {
    entry += char(bytes.size() >> 8);
    entry += char(bytes.size() & 0xFF);
    entry += bytes;
  };
  entry += "\xFF\xFF";  // any address family
  field("");            // address
  field("");            // display number
  field("MIT-MAGIC-COOKIE-1");
  field(std::string_view(cookie_.data(), cookie_.size()));
  std::ofstream(cookie_file_, std::ios::binary) << entry;
}

PrivateXServer::~PrivateXServer() {
  if (!cookie_file_.empty()) std::filesystem::remove(cookie_file_);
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
