// Runs the Wayland window under valgrind memcheck in a private sway for a few seconds of playback
// with virtual input (keys, a held key's repeats, pointer moves, clicks in and out of scrub mode),
// ends it with Escape, and fails on any memory error or definite leak. scripts/memcheck runs it.
// Usage: wayland_memcheck <suppressions file>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "shell/picture_area.h"
#include "tests/e2e/viewer_process.h"
#include "tests/e2e/wayland/private_compositor.h"
#include "tests/e2e/wayland/sway_tree.h"
#include "tests/e2e/wayland/virtual_input.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Frames decode slowly under valgrind, so the window takes its time.
SwayWindow WaitForWindow(const PrivateCompositor& sway, ViewerProcess& viewer) {
  for (const auto deadline = Clock::now() + 120s; Clock::now() < deadline;) {
    if (viewer.WaitForExit(0ms)) break;
    const auto window = sway.WindowOf(viewer.pid());
    if (window && window->width > 0) return *window;
    std::this_thread::sleep_for(200ms);
  }
  throw std::runtime_error("the viewer's window did not appear");
}

void Steer(VirtualInput& input, const SwayWindow& window) {
  const auto at = [&](int px, int py) {
    input.MoveTo(window.x + kBorderWidth + px, window.y + kBorderWidth + py);
  };
  at(400, 300);
  std::this_thread::sleep_for(1s);
  // - + , / * space . and the keypad's + and -, a letter and Return.
  for (auto [key, shifted] : {std::pair{std::uint32_t{KEY_MINUS}, false},
                              {KEY_EQUAL, true},
                              {KEY_COMMA, false},
                              {KEY_SLASH, false},
                              {KEY_8, true},
                              {KEY_SPACE, false},
                              {KEY_DOT, false},
                              {KEY_KPPLUS, false},
                              {KEY_KPMINUS, false},
                              {KEY_A, false},
                              {KEY_ENTER, false}}) {
    input.TypeKey(key, shifted);
    std::this_thread::sleep_for(200ms);
  }
  input.KeyDown(KEY_SPACE);  // held long enough to repeat
  std::this_thread::sleep_for(1200ms);
  input.KeyUp(KEY_SPACE);
  // Into scrub mode and out again, the clicks more than a second apart.
  at(500, 370);
  input.Click();
  std::this_thread::sleep_for(500ms);
  for (int y : {200, 260, 240, 100, 300}) {
    at(200, y);
    std::this_thread::sleep_for(200ms);
  }
  std::this_thread::sleep_for(1s);
  input.Click();
  std::this_thread::sleep_for(1s);
  input.TypeKey(KEY_ESC);
}

std::string Contents(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: wayland_memcheck <suppressions file>\n");
    return 2;
  }
  if (const std::string missing = PrivateCompositor::MissingTools(); !missing.empty()) {
    std::fprintf(stderr, "wayland_memcheck: %s\n", missing.c_str());
    return 1;
  }
  const std::string log = "/tmp/qov-memcheck-wayland.log";
  try {
    PrivateCompositor sway;
    VirtualInput input(sway);  // before the viewer, so that its seat has a pointer and keyboard
    input.MoveTo(1, 1);
    ViewerProcess viewer(
        sway.Environment(), "/usr/bin/valgrind",
        {"--error-exitcode=99", "--leak-check=full", "--errors-for-leak-kinds=definite",
         "--show-leak-kinds=definite", std::string("--suppressions=") + argv[1], "--num-callers=30",
         "--log-file=" + log, QOV_EXECUTABLE});
    Steer(input, WaitForWindow(sway, viewer));
    // Leak checking at exit is slow under valgrind.
    const auto status = viewer.WaitForExit(120s);
    if (status != 0) {
      std::fprintf(stderr, "wayland_memcheck: valgrind reported errors (status %d); log %s:\n%s",
                   status.value_or(-1), log.c_str(), Contents(log).c_str());
      return 1;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "wayland_memcheck: %s\n%s", error.what(), Contents(log).c_str());
    return 1;
  }
  std::printf("wayland_memcheck: clean (log: %s)\n", log.c_str());
  return 0;
}
