// The runtime folder, session bus and processes a desktop's compositor runs with, and finding the
// viewer's window in a picture of the whole output.
#include "tests/e2e/wayland/desktop_compositor.h"

#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <thread>

#include "shell/picture_area.h"
#include "shell/sunken_edge.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

void Stop(ViewerProcess& process) {
  // A process that has already exited is left alone. Otherwise it gets SIGTERM, then SIGKILL if it
  // is still running after 3 s, and a last wait of up to 2 s reaps it.
  if (process.WaitForExit(0ms)) return;
  process.Signal(SIGTERM);
  if (!process.WaitForExit(3s)) process.Signal(SIGKILL);
  process.WaitForExit(2s);
}

std::string MakeRuntimeDir() {
  char pattern[] = "/tmp/qov-desktop-XXXXXX";
  // mkdtemp creates the folder only for the current user, as a runtime folder must be.
  if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a runtime folder");
  return pattern;
}

}  // namespace

DesktopCompositor::DesktopCompositor(std::string socket_name)
    : runtime_dir_(MakeRuntimeDir()), socket_name_(std::move(socket_name)) {
  try {
    bus_ = std::make_unique<SessionBus>(runtime_dir_);
  } catch (...) {
    fs::remove_all(runtime_dir_);
    throw;
  }
}

DesktopCompositor::~DesktopCompositor() {
  // Helpers are stopped newest first, and the bus only after all of them, so no program loses its
  // bus while it is still shutting down.
  for (auto helper = helpers_.rbegin(); helper != helpers_.rend(); ++helper) Stop(**helper);
  bus_.reset();
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing when removal fails.
  fs::remove_all(runtime_dir_, ignored);
}

// Everything the session's programs keep (settings, state, caches) stays in the runtime folder.
std::map<std::string, std::string> DesktopCompositor::SessionEnvironment() const {
  // The empty DISPLAY and WAYLAND_DISPLAY remove both variables, so the session's programs cannot
  // reach the test's own X or Wayland display.
  return {{"XDG_RUNTIME_DIR", runtime_dir_},
          {"DBUS_SESSION_BUS_ADDRESS", bus_->address()},
          {"HOME", runtime_dir_},
          {"XDG_CONFIG_HOME", runtime_dir_ + "/config"},
          {"XDG_DATA_HOME", runtime_dir_ + "/data"},
          {"XDG_STATE_HOME", runtime_dir_ + "/state"},
          {"XDG_CACHE_HOME", runtime_dir_ + "/cache"},
          {"DISPLAY", ""},
          {"WAYLAND_DISPLAY", ""}};
}

std::map<std::string, std::string> DesktopCompositor::Environment() const {
  return {{"WAYLAND_DISPLAY", socket_name_},
          {"XDG_RUNTIME_DIR", runtime_dir_},
          {"DBUS_SESSION_BUS_ADDRESS", bus_->address()},
          {"DISPLAY", ""}};
}

const ViewerProcess& DesktopCompositor::Launch(
    const std::string& executable, const std::vector<std::string>& arguments,
    const std::map<std::string, std::string>& environment) {
  auto variables = SessionEnvironment();
  // A value in `environment` replaces the session's value of the same name.
  for (const auto& [name, value] : environment) variables[name] = value;
  // Each process is held by unique_ptr, so its address stays fixed as the vector grows. This keeps
  // the returned reference and compositor_ valid.
  helpers_.push_back(std::make_unique<ViewerProcess>(variables, executable, arguments));
  return *helpers_.back();
}

void DesktopCompositor::Start(const std::string& executable,
                              const std::vector<std::string>& arguments,
                              const std::map<std::string, std::string>& environment,
                              const std::string& bus_name) {
  Launch(executable, arguments, environment);
  compositor_ = helpers_.back().get();
  const auto deadline = Clock::now() + 10s;
  // The wait ends early if the compositor exits. Both the socket file and the owned bus name must
  // appear before the wait counts as done.
  while (Clock::now() < deadline && !compositor_->WaitForExit(0ms)) {
    if (fs::exists(runtime_dir_ + "/" + socket_name_) && bus_->HasOwner(bus_name)) return;
    std::this_thread::sleep_for(20ms);
  }
  // When Start is called from a subclass constructor and throws here, the base destructor still
  // runs and stops the launched process.
  throw std::runtime_error(executable + " did not start: " + compositor_->Stderr());
}

std::string DesktopCompositor::Log() const {
  return compositor_ ? compositor_->Stderr() : "";
}

namespace {

std::uint32_t EdgeAt(int x, int y) {
  // Only the low 24 bits are compared, so the colours match the capture whatever the top byte
  // holds.
  return *SunkenEdgeColor(x, y, kClientWidth, kPictureAreaHeight) & 0xFFFFFF;
}

Capture Crop(const Capture& output, int left, int top, int width, int height) {
  // Crop does no bounds checks: the region must lie inside `output`, as the loops in
  // FindClientArea ensure.
  Capture crop{width, height, {}};
  crop.pixels.reserve(std::size_t(width * height));
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) crop.pixels.push_back(output.At(x, y));
  }
  return crop;
}

// Rows straight above the client area in one colour, as a title bar is at its left end; the
// desktop's background is a gradient.
int DrawnAbove(const Capture& output, const DesktopWindow& window) {
  if (window.y == 0) return 0;
  // Column x + 8 lies just inside the left end of the window. Counting goes upward while the
  // colour stays the same: with window.y = 40 and rows 10 to 39 in one colour, rows = 30.
  const std::uint32_t bar = output.At(window.x + 8, window.y - 1);
  int rows = 1;
  while (window.y - rows - 1 >= 0 && output.At(window.x + 8, window.y - rows - 1) == bar) ++rows;
  return rows;
}

}  // namespace

std::optional<DesktopWindow> FindClientArea(const Capture& output) {
  // Three edge pixels (the top-left corner, the one diagonally inside it and the top-right corner)
  // serve as a cheap test before any crop is made.
  const std::uint32_t corner = EdgeAt(0, 0), inner = EdgeAt(1, 1),
                      right = EdgeAt(kClientWidth - 1, 0);
  // The scan runs top to bottom, then left to right, and the first position that passes every test
  // is returned.
  for (int y = 0; y + kClientHeight <= output.height; ++y) {
    for (int x = 0; x + kClientWidth <= output.width; ++x) {
      if (output.At(x, y) != corner || output.At(x + 1, y + 1) != inner ||
          output.At(x + kClientWidth - 1, y) != right) {
        continue;
      }
      const Capture client = Crop(output, x, y, kClientWidth, kClientHeight);
      // Only the full checks, the whole sunken edge plus a recognisable frame, confirm a
      // candidate.
      if (!HasSunkenEdge(client) || FrameIn(client) == -1) continue;
      // The title cannot be read from pixels, so it stays empty.
      DesktopWindow window{x, y, kClientWidth, kClientHeight, std::nullopt, 0};
      window.title_bar_height = DrawnAbove(output, window);
      return window;
    }
  }
  return std::nullopt;
}

std::string MissingPrograms(const std::vector<std::string>& programs, const std::string& packages) {
  // Only /usr/bin is checked. The first program missing there is named, with all of `packages`.
  for (const auto& program : programs) {
    if (!fs::exists("/usr/bin/" + program)) {
      return "/usr/bin/" + program + " is not installed (apt-get install " + packages + ")";
    }
  }
  return "";
}
