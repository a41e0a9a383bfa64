// Starting mutter headless with PipeWire beside it, and driving it over its session bus.
#include "tests/e2e/wayland/private_mutter.h"

#include <linux/input-event-codes.h>

#include <filesystem>
#include <stdexcept>
#include <thread>

#include "tests/e2e/wayland/command_output.h"
#include "tests/e2e/wayland/screenshot.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Each name serves as both the bus name and the interface of mutter's service. kRemoteSession is
// the interface of a remote desktop session object.
constexpr const char* kRemoteDesktop = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* kScreenCast = "org.gnome.Mutter.ScreenCast";
constexpr const char* kRemoteSession = "org.gnome.Mutter.RemoteDesktop.Session";

}  // namespace

std::string PrivateMutter::MissingTools() {
  std::string missing = MissingPrograms(
      {"mutter", "dbus-daemon", "pipewire", "wireplumber", "gst-launch-1.0"},
      "mutter pipewire wireplumber gstreamer1.0-pipewire gstreamer1.0-tools dbus-daemon");
  // pipewiresrc, which Screenshot runs, comes from this plugin. It is checked only once all the
  // programs are found.
  if (missing.empty() && !fs::exists("/usr/lib/x86_64-linux-gnu/gstreamer-1.0/libgstpipewire.so")) {
    missing =
        "GStreamer's PipeWire source is not installed (apt-get install gstreamer1.0-pipewire)";
  }
  return missing;
}

PrivateMutter::PrivateMutter() : DesktopCompositor("qov-mutter") {
  // PipeWire and its session manager start before mutter, so they are already running when
  // mutter's screen cast needs them.
  StartPipeWire();
  // Start is given the ScreenCast name, which OpenRemoteDesktop calls right after.
  Start("/usr/bin/mutter",
        {"--headless", "--wayland", "--no-x11", "--virtual-monitor", "1024x768",
         "--wayland-display", socket_name()},
        {}, kScreenCast);
  OpenRemoteDesktop();
}

// The screen cast's frames go through PipeWire; its session manager links the streams.
void PrivateMutter::StartPipeWire() {
  // The process keeps running after Launch returns; its stderr goes into the error if the socket
  // never appears.
  const ViewerProcess& pipewire = Launch("/usr/bin/pipewire", {});
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  // The pipewire-0 socket in the runtime folder marks PipeWire as ready. It is checked every 10 ms
  // for up to 5 s.
  while (!fs::exists(runtime_dir() + "/pipewire-0")) {
    if (std::chrono::steady_clock::now() >= deadline) {
      throw std::runtime_error("PipeWire did not start: " + pipewire.Stderr());
    }
    std::this_thread::sleep_for(10ms);
  }
  // Nothing waits for wireplumber to be ready.
  Launch("/usr/bin/wireplumber", {});
}

// Pointer positions are given on a stream of a screen cast linked to the remote desktop session.
void PrivateMutter::OpenRemoteDesktop() {
  // CreateSession answers with an object path, so it is read with type 'o'.
  remote_session_ = ReadString(bus().Call(kRemoteDesktop, "/org/gnome/Mutter/RemoteDesktop",
                                          kRemoteDesktop, "CreateSession", ""),
                               'o');
  const char* session_id = nullptr;
  const BusMessage id_reply =
      bus().Call(kRemoteDesktop, remote_session_, "org.freedesktop.DBus.Properties", "Get", "ss",
                 kRemoteSession, "SessionId");
  // Properties.Get answers with a variant holding the string. session_id points into id_reply,
  // which lives through the next call.
  sd_bus_message_read(id_reply.get(), "v", "s", &session_id);
  if (!session_id) throw std::runtime_error("mutter's remote desktop session has no id");
  // The screen cast session is tied to the remote desktop session by that id, so pointer positions
  // can refer to its stream.
  const std::string cast_session = ReadString(
      bus().Call(kScreenCast, "/org/gnome/Mutter/ScreenCast", kScreenCast, "CreateSession", "a{sv}",
                 1, "remote-desktop-session-id", "s", session_id),
      'o');
  // Without the pointer drawn into the pictures.
  stream_ = ReadString(bus().Call(kScreenCast, cast_session, "org.gnome.Mutter.ScreenCast.Session",
                                  "RecordMonitor", "sa{sv}", "Meta-0", 1, "cursor-mode", "u", 0u),
                       'o');
  // The watch is set before Start, so a signal that comes as soon as the session starts is not
  // missed.
  bus().WatchSignal(stream_, "org.gnome.Mutter.ScreenCast.Stream", "PipeWireStreamAdded");
  bus().Call(kRemoteDesktop, remote_session_, kRemoteSession, "Start", "");
  const BusMessage added = bus().WaitForSignal(5s);
  // The signal's single uint32 is the PipeWire node that Screenshot reads.
  sd_bus_message_read(added.get(), "u", &node_);
  // The keyboard is made by its first key, which is lost: one goes before any test's.
  Key(KEY_RIGHTCTRL, true);
  Key(KEY_RIGHTCTRL, false);
}

Capture PrivateMutter::Screenshot() {
  // gst-launch takes one buffer from the node, converts it and writes a PNG to stdout.
  // XDG_RUNTIME_DIR points it at the private PipeWire's socket.
  const CommandResult shot =
      RunCommand({"gst-launch-1.0", "-q", "pipewiresrc", "path=" + std::to_string(node_),
                  "num-buffers=1", "!", "videoconvert", "!", "pngenc", "!", "fdsink", "fd=1"},
                 {{"XDG_RUNTIME_DIR", runtime_dir()}, {"PIPEWIRE_REMOTE", ""}});
  if (shot.status != 0) throw std::runtime_error("gst-launch-1.0 could not read mutter's screen");
  return DecodePng(shot.output);
}

// The pid is ignored; FindClientArea looks for the window in a screenshot of the whole output.
std::optional<DesktopWindow> PrivateMutter::WindowOf(pid_t) {
  return FindClientArea(Screenshot());
}

void PrivateMutter::MoveTo(int x, int y) {
  // The coordinates go as doubles, and the stream's object path says which stream they refer to.
  bus().Call(kRemoteDesktop, remote_session_, kRemoteSession, "NotifyPointerMotionAbsolute", "sdd",
             stream_.c_str(), double(x), double(y));
}

void PrivateMutter::Button(std::uint32_t button, bool down) {
  // The button code goes as a signed 32-bit integer, while Key sends its code unsigned; both pass
  // the boolean as an int.
  bus().Call(kRemoteDesktop, remote_session_, kRemoteSession, "NotifyPointerButton", "ib",
             std::int32_t(button), int(down));
}

void PrivateMutter::Key(std::uint32_t key, bool down) {
  bus().Call(kRemoteDesktop, remote_session_, kRemoteSession, "NotifyKeyboardKeycode", "ub", key,
             int(down));
}
