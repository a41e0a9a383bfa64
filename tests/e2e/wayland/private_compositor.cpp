// Starting and stopping a test's own headless sway.
#include "tests/e2e/wayland/private_compositor.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "tests/e2e/wayland/command_output.h"
#include "tests/e2e/wayland/cursor_theme.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The uid and gid that setpriv's --reuid and --regid also name below, so the folder's owner and
// sway's user agree.
constexpr uid_t kNobody = 65534;

bool AsRoot() {
  return geteuid() == 0;
}

// A fresh folder only its owner may enter, owned by whoever runs sway.
std::string MakeRuntimeDir() {
  // mkdtemp rewrites the XXXXXX in place and makes the folder with mode 0700, hence only its owner
  // may enter.
  char pattern[] = "/tmp/qov-sway-XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a runtime folder for sway");
  // Only as root: sway then runs as nobody and could not make its sockets in a folder root owns.
  // The folder is removed before throwing, since no destructor will run.
  if (AsRoot() && chown(pattern, kNobody, kNobody) != 0) {
    fs::remove(pattern);
    throw std::runtime_error("cannot hand the runtime folder to nobody");
  }
  return pattern;
}

}  // namespace

CompositorCommand UnprivilegedCommand(const std::string& program,
                                      std::vector<std::string> arguments) {
  if (!AsRoot()) return {program, std::move(arguments)};
  // For example, sway -c config becomes setpriv --reuid=65534 --regid=65534 --clear-groups
  // /usr/bin/sway -c config.
  arguments.insert(arguments.begin(),
                   {"--reuid=65534", "--regid=65534", "--clear-groups", program});
  return {"/usr/bin/setpriv", std::move(arguments)};
}

// Reports the first missing program only; empty means all three exist.
std::string PrivateCompositor::MissingTools() {
  for (const char* program : {"/usr/bin/sway", "/usr/bin/swaymsg", "/usr/bin/grim"}) {
    if (!fs::exists(program)) {
      return std::string(program) + " is not installed (apt-get install sway grim)";
    }
  }
  return "";
}

// The config and the cursor theme must be in place before Start, because sway reads them as it
// starts.
PrivateCompositor::PrivateCompositor() : runtime_dir_(MakeRuntimeDir()) {
  try {
    WriteConfig();
    WriteHiddenCursorTheme(CursorFolder());
    Start();
  } catch (...) {
    // A throwing constructor runs no destructor, so the process (if Start made one) and the folder
    // are undone here before rethrowing.
    process_.reset();
    std::error_code ignored;
    fs::remove_all(runtime_dir_, ignored);
    throw;
  }
}

PrivateCompositor::~PrivateCompositor() {
  // If sway has already exited, there is nothing to signal.
  if (!process_->WaitForExit(0ms)) {
    process_->Signal(SIGTERM);
    if (!process_->WaitForExit(3s)) process_->Signal(SIGKILL);
    process_->WaitForExit(2s);
  }
  std::error_code ignored;
  fs::remove_all(runtime_dir_, ignored);
}

// sway's defaults, less Xwayland, with one output of a known size at the origin.
void PrivateCompositor::WriteConfig() const {
  std::ofstream config(runtime_dir_ + "/config");
  config << "xwayland disable\n"
         << "output HEADLESS-1 mode 1024x768 position 0 0\n";
  // Checks the stream once after writing, which catches a failed open as well as a failed write.
  if (!config) throw std::runtime_error("cannot write sway's config");
}

// The headless backend drawing in software, with no devices of its own, and nothing that would
// send sway to another display.
std::map<std::string, std::string> PrivateCompositor::SwayEnvironment() const {
  return {{"WLR_BACKENDS", "headless"},
          {"WLR_RENDERER", "pixman"},
          {"WLR_LIBINPUT_NO_DEVICES", "1"},
          {"XDG_RUNTIME_DIR", runtime_dir_},
          {"DISPLAY", ""},
          {"WAYLAND_DISPLAY", ""},
          {"SWAYSOCK", ""},
          {"I3SOCK", ""},
          {"XCURSOR_PATH", CursorFolder()},
          {"XCURSOR_THEME", ""},
          {"XCURSOR_SIZE", "24"}};
}

void PrivateCompositor::Start() {
  const CompositorCommand sway =
      UnprivilegedCommand("/usr/bin/sway", {"-c", runtime_dir_ + "/config"});
  process_ = std::make_unique<ViewerProcess>(SwayEnvironment(), sway.executable, sway.arguments);
  // Polls every 10 ms for up to 5 s, stopping early if sway exits. Sway counts as up only when
  // both sockets exist and swaymsg gets an answer over IPC.
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (std::chrono::steady_clock::now() < deadline && !process_->WaitForExit(0ms)) {
    if (FindSockets() &&
        RunCommand({"swaymsg", "-s", ipc_socket_, "-t", "get_version"}).status == 0) {
      return;
    }
    std::this_thread::sleep_for(10ms);
  }
  throw std::runtime_error("the private sway did not start: " + process_->Stderr());
}

// The Wayland socket and the IPC socket sway makes in its runtime folder.
bool PrivateCompositor::FindSockets() {
  // Only socket entries count; if several share a prefix, the last one listed wins.
  for (const auto& entry : fs::directory_iterator(runtime_dir_)) {
    const std::string file = entry.path().filename();
    if (!entry.is_socket()) continue;
    // rfind with position 0 is a starts-with test.
    if (file.rfind("sway-ipc.", 0) == 0) ipc_socket_ = entry.path();
    if (file.rfind("wayland-", 0) == 0) name_ = file;
  }
  // Returning false keeps Start polling until both sockets exist.
  return !ipc_socket_.empty() && !name_.empty();
}

std::map<std::string, std::string> PrivateCompositor::Environment() const {
  return {{"WAYLAND_DISPLAY", name_},
          {"XDG_RUNTIME_DIR", runtime_dir_},
          {"DISPLAY", ""},
          {"XCURSOR_PATH", CursorFolder()},
          {"XCURSOR_THEME", ""}};
}

std::string PrivateCompositor::CursorFolder() const {
  return runtime_dir_ + "/icons";
}

std::string PrivateCompositor::Swaymsg(const std::vector<std::string>& arguments) const {
  std::vector<std::string> command{"swaymsg", "-s", ipc_socket_};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return RunCommand(command).output;
}

void PrivateCompositor::SetOutputScale(int scale) {
  // For example, a scale of 2 asks for mode 2048x1536, which is still 1024 x 768 logical pixels.
  const std::string mode = std::to_string(1024 * scale) + "x" + std::to_string(768 * scale);
  const std::string reply =
      Swaymsg({"output", "HEADLESS-1", "mode", mode, "scale", std::to_string(scale)});
  // A plain text search, so it relies on swaymsg printing success with a space after the colon;
  // any other reply throws.
  if (reply.find("\"success\": true") == std::string::npos) {
    throw std::runtime_error("sway did not take the output scale: " + reply);
  }
  // Recorded only after sway has accepted the change.
  output_scale_ = scale;
}

std::optional<SwayWindow> PrivateCompositor::WindowOf(pid_t pid) const {
  // The -r flag makes swaymsg print the raw JSON tree that FindWindowOf parses.
  return FindWindowOf(Swaymsg({"-t", "get_tree", "-r"}), pid);
}
