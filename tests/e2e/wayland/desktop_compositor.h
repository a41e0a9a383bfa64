// A desktop's own compositor (GNOME's mutter, KDE's KWin) run headless for a test, in a runtime
// folder and on a session bus of its own, with one 1024 x 768 output: what the tests ask of
// either.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/capture.h"
#include "tests/e2e/viewer_process.h"
#include "tests/e2e/wayland/session_bus.h"

struct DesktopWindow {
  int x = 0, y = 0, width = 0, height = 0;  // the client area, in logical output pixels
  std::optional<std::string> title;         // as the compositor holds it, where it tells
  int title_bar_height = 0;                 // what is drawn straight above the client area
};

class DesktopCompositor {
 public:
  virtual ~DesktopCompositor();

  // The variables that send a client here and nowhere else (DISPLAY removed).
  std::map<std::string, std::string> Environment() const;
  const std::string& runtime_dir() const { return runtime_dir_; }
  const std::string& socket_name() const { return socket_name_; }

  // The whole output as it is shown now, in logical pixels.
  virtual Capture Screenshot() = 0;
  // The process's window, or nothing where it is not up yet.
  virtual std::optional<DesktopWindow> WindowOf(pid_t pid) = 0;

  // Real input through the compositor's own means of remote input. Keys and buttons are evdev
  // codes; positions are output pixels.
  virtual void MoveTo(int x, int y) = 0;
  virtual void Button(std::uint32_t button, bool down) = 0;
  virtual void Key(std::uint32_t key, bool down) = 0;

  // What the compositor wrote on stderr so far.
  std::string Log() const;

 protected:
  // Makes the runtime folder and starts the session bus; the compositor is started by the
  // subclass with Start.
  explicit DesktopCompositor(std::string socket_name);
  // Starts one of the session's programs with the session's variables and `environment` on top;
  // it is stopped with the compositor.
  const ViewerProcess& Launch(const std::string& executable,
                              const std::vector<std::string>& arguments,
                              const std::map<std::string, std::string>& environment = {});
  // Starts the compositor and waits until its socket is up and `bus_name` is owned on the bus;
  // throws after 10 s.
  void Start(const std::string& executable, const std::vector<std::string>& arguments,
             const std::map<std::string, std::string>& environment, const std::string& bus_name);

  SessionBus& bus() { return *bus_; }

 private:
  std::map<std::string, std::string> SessionEnvironment() const;

  std::string runtime_dir_;
  std::string socket_name_;
  std::unique_ptr<SessionBus> bus_;
  std::vector<std::unique_ptr<ViewerProcess>> helpers_;  // stopped last to first
  ViewerProcess* compositor_ = nullptr;                  // the last of the processes
};

// Where the capture of a whole output shows the viewer's client area, sunken edge and a frame
// exactly, or nothing.
std::optional<DesktopWindow> FindClientArea(const Capture& output);

// The program missing from /usr/bin among `programs`, with the packages that bring them, or empty.
std::string MissingPrograms(const std::vector<std::string>& programs, const std::string& packages);
