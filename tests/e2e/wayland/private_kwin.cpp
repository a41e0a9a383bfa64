// Starting KWin headless and driving it: its binary is copied first, since the installed one
// carries a file capability that a container's bounding set may lack ("Operation not permitted").
#include "tests/e2e/wayland/private_kwin.h"

#include <fcntl.h>
#include <unistd.h>
#include <wayland-client.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <thread>

#include "tests/e2e/wayland/kwin_fake_input.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The installed path of KWin's Breeze decoration plugin; MissingTools reports KWin as unavailable
// when this file is absent, even when kwin_wayland itself is installed.
constexpr const char* kBreezePlugin =
    "/usr/lib/x86_64-linux-gnu/qt5/plugins/org.kde.kdecoration2/breezedecoration.so";

// The 32-bit pixels ScreenShot2 wrote into the pipe: QImage's ARGB32 (premultiplied, opaque
// here), which is B, G, R, A in memory.
Capture ReadRawImage(int fd, int width, int height, int stride) {
  std::string data;
  char chunk[65536];
  // Reads until read returns 0 or -1. It gets 0, end of file, only once no write end remains open,
  // which is why CaptureWorkspace closes its own write end before calling this.
  for (ssize_t got; (got = read(fd, chunk, sizeof chunk)) > 0;)
    data.append(chunk, std::size_t(got));
  // The rows must fill stride * height bytes. Any bytes beyond that are ignored, and a stride
  // wider than width * 4 leaves row padding that the loops below skip.
  if (data.size() < std::size_t(stride * height)) throw std::runtime_error("short KWin screenshot");
  Capture capture{width, height, {}};
  capture.pixels.reserve(std::size_t(width * height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Row y starts y * stride bytes in, so with stride 4096 the pixel (2, 1) starts at byte 4096
      // + 8.
      const auto* pixel = reinterpret_cast<const unsigned char*>(data.data()) + y * stride + x * 4;
      // Packs bytes 2, 1 and 0 into 0xRRGGBB and drops alpha: the bytes 0x10 0x20 0x30 0xFF give
      // 0x302010.
      capture.pixels.push_back(std::uint32_t(pixel[2]) << 16 | std::uint32_t(pixel[1]) << 8 |
                               pixel[0]);
    }
  }
  return capture;
}

// The unsigned numbers among a{sv} results.
std::map<std::string, std::uint32_t> ReadNumbers(const BusMessage& reply) {
  std::map<std::string, std::uint32_t> numbers;
  sd_bus_message* message = reply.get();
  // Enters the reply's top-level dictionary, whose entries each hold a string key and a variant.
  sd_bus_message_enter_container(message, 'a', "{sv}");
  // enter_container returns 0 once the array has no entries left, which ends the loop.
  while (sd_bus_message_enter_container(message, 'e', "sv") > 0) {
    const char* key = nullptr;
    sd_bus_message_read(message, "s", &key);
    const char* type = nullptr;
    // Peeking gives the signature inside the variant, so only the entries that hold a uint32 are
    // read.
    sd_bus_message_peek_type(message, nullptr, &type);
    std::uint32_t value = 0;
    if (type && std::string(type) == "u") {
      sd_bus_message_read(message, "v", "u", &value);
      // If a key appears twice, the later value wins.
      numbers[key] = value;
    } else {
      // Other variants must still be skipped so that exit_container and the next enter_container
      // stay in step.
      sd_bus_message_skip(message, "v");
    }
    sd_bus_message_exit_container(message);
  }
  return numbers;
}

}  // namespace

std::string PrivateKWin::MissingTools() {
  std::string missing = MissingPrograms({"kwin_wayland", "dbus-daemon"},
                                        "kwin-wayland kwin-style-breeze dbus-daemon");
  // The plugin is checked only when the programs were all found, so the message names the first
  // missing piece.
  if (missing.empty() && !fs::exists(kBreezePlugin)) {
    missing = "KWin's Breeze decorations are not installed (apt-get install kwin-style-breeze)";
  }
  return missing;
}

PrivateKWin::PrivateKWin(const std::vector<std::string>& arguments)
    : DesktopCompositor("qov-kwin") {
  const std::string binary = runtime_dir() + "/kwin_wayland";
  // std::filesystem::copy_file with default options throws if a file of that name already exists
  // in the runtime folder.
  fs::copy_file("/usr/bin/kwin_wayland", binary);  // a plain copy leaves the capability behind
  // A 1024x768 virtual output on the socket name the base class chose; the caller's arguments go
  // after these.
  std::vector<std::string> all{"--virtual", "--width",  "1024",       "--height",
                               "768",       "--socket", socket_name()};
  all.insert(all.end(), arguments.begin(), arguments.end());
  // Screenshots and fake input are normally kept for the desktop's own programs.
  Start(binary, all,
        {{"KWIN_WAYLAND_NO_PERMISSION_CHECKS", "1"}, {"KWIN_SCREENSHOT_NO_PERMISSION_CHECKS", "1"}},
        "org.kde.KWin.ScreenShot2");
  // Connecting needs KWin's socket, which is up once Start has returned.
  ConnectFakeInput();
}

PrivateKWin::~PrivateKWin() {
  // The proxy belongs to the display, so it is destroyed before the display is disconnected.
  if (fake_input_) wl_proxy_destroy(fake_input_);
  if (input_display_) wl_display_disconnect(input_display_);
}

void PrivateKWin::ConnectFakeInput() {
  // A Wayland connection of its own, made by the full path of the socket in the runtime folder.
  input_display_ = wl_display_connect((runtime_dir() + "/" + socket_name()).c_str());
  if (!input_display_) throw std::runtime_error("cannot connect to the private KWin");
  fake_input_ = BindFakeInput(input_display_);
  if (!fake_input_) throw std::runtime_error("KWin offers no org_kde_kwin_fake_input");
  // The authenticate request, with an application name and a reason, sent before any input
  // request. The interface argument is null because the request makes no new object.
  wl_proxy_marshal_flags(fake_input_, kFakeInputAuthenticate, nullptr, 4, 0, "qov tests",
                         "end-to-end tests");
  // A roundtrip flushes the request and waits until KWin has handled it, so the constructor
  // returns only after that.
  Send();
}

void PrivateKWin::Send() {
  // wl_display_roundtrip blocks until KWin has handled everything sent so far, so each input
  // method returns only after its event has arrived. A negative result means the connection is
  // gone.
  if (wl_display_roundtrip(input_display_) < 0) {
    throw std::runtime_error("lost the fake input's connection to KWin");
  }
}

void PrivateKWin::MoveTo(int x, int y) {
  // Positions go in wl_fixed_t, which is 24.8 fixed point: wl_fixed_from_int(5) is 1280.
  wl_proxy_marshal_flags(fake_input_, kFakeInputPointerMotionAbsolute, nullptr, 4, 0,
                         wl_fixed_from_int(x), wl_fixed_from_int(y));
  Send();
}

void PrivateKWin::Button(std::uint32_t button, bool down) {
  // The button code is passed on as given, and the state is the wl_pointer enum value.
  wl_proxy_marshal_flags(
      fake_input_, kFakeInputButton, nullptr, 4, 0, button,
      std::uint32_t(down ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED));
  Send();
}

void PrivateKWin::Key(std::uint32_t key, bool down) {
  // The key code is passed on as given, and the state is the wl_keyboard enum value.
  wl_proxy_marshal_flags(
      fake_input_, kFakeInputKeyboardKey, nullptr, 4, 0, key,
      std::uint32_t(down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED));
  Send();
}

Capture PrivateKWin::Screenshot() {
  // The picture is asked for with native resolution off, unlike NativeScreenshot.
  return CaptureWorkspace(false);
}

Capture PrivateKWin::NativeScreenshot() {
  return CaptureWorkspace(true);
}

// KWin writes the picture into the pipe after it has answered.
Capture PrivateKWin::CaptureWorkspace(bool native_resolution) {
  int pipe_fds[2];
  // O_CLOEXEC keeps both ends out of processes started later. The write end reaches KWin as the
  // call's h argument.
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
  std::map<std::string, std::uint32_t> numbers;
  try {
    // The options dictionary has one entry (the 1 is sd-bus's entry count). The boolean goes as an
    // int, as sd-bus reads b from an int.
    const BusMessage reply = bus().Call(
        "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2", "CaptureWorkspace",
        "a{sv}h", 1, "native-resolution", "b", int(native_resolution), pipe_fds[1]);
    numbers = ReadNumbers(reply);
  } catch (...) {
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    throw;
  }
  // Our write end must be closed first, because the pipe reaches end of file only when no writer
  // is left. Otherwise ReadRawImage would never return.
  close(pipe_fds[1]);
  // operator[] gives 0 for any key the reply lacked.
  const Capture capture = ReadRawImage(pipe_fds[0], int(numbers["width"]), int(numbers["height"]),
                                       int(numbers["stride"]));
  close(pipe_fds[0]);
  return capture;
}

// A script prints the window's facts on KWin's stderr, marked with its own number.
std::optional<DesktopWindow> PrivateKWin::WindowOf(pid_t pid) {
  // Each call gets a new mark (qov-window-1, then qov-window-2), so lines from earlier scripts
  // that are still in the log are not matched.
  const std::string mark = "qov-window-" + std::to_string(++scripts_loaded_);
  const std::string path = runtime_dir() + "/" + mark + ".js";
  // The script prints one line for each window of that pid: the buffer's x, y, width and height,
  // the buffer's top minus the frame's top, 1 for a bordered window, and the caption.
  std::ofstream(path) << "for (const w of workspace.clientList()) if (w.pid == " << pid << ") {\n"
                      << "  const b = w.bufferGeometry, f = w.frameGeometry;\n"
                      << "  print('" << mark
                      << " ' + [b.x, b.y, b.width, b.height, b.y - f.y].join(' ') + ' ' +"
                      << " (w.noBorder ? 0 : 1) + ' ' + w.caption);\n"
                      << "}\n";
  const BusMessage loaded = bus().Call("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting",
                                       "loadScript", "ss", path.c_str(), mark.c_str());
  // start runs the script that was just loaded.
  bus().Call("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "start", "");
  // KWin prefixes a script's print with "js: " in its log. The caption takes the rest of the line,
  // so it may contain spaces. The first matching line wins when one pid has several windows.
  const std::regex line("js: " + mark +
                        " (-?\\d+) (-?\\d+) (\\d+) (\\d+) (-?\\d+) ([01]) ([^\\n]*)\\n");
  std::smatch found;
  const auto deadline = std::chrono::steady_clock::now() + 2s;
  std::string log;
  // Log() is read again on each pass, every 10 ms for up to 2 s. `log` must outlive `found`,
  // because the match refers into it.
  while (!std::regex_search(log = Log(), found, line)) {
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(10ms);
  }
  // The script is unloaded whether or not a line turned up.
  bus().Call("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "unloadScript", "s",
             mark.c_str());
  // found is empty when the wait ran out without a match.
  if (found.empty()) return std::nullopt;
  DesktopWindow window{std::stoi(found[1]), std::stoi(found[2]), std::stoi(found[3]),
                       std::stoi(found[4]), found[7].str(),      std::stoi(found[5])};
  // A borderless window gets 0 however far its buffer and frame tops differ.
  if (found[6] == "0") window.title_bar_height = 0;
  return window;
}
