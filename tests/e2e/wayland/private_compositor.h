// A headless sway of a test's own, with a 1024 x 768 output, stopped when the test is done.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/viewer_process.h"
#include "tests/e2e/wayland/sway_tree.h"

// How to start a compositor's program: as nobody through setpriv when the test runs as root
// (sway and weston refuse root), else as it is.
struct CompositorCommand {
  std::string executable;
  std::vector<std::string> arguments;
};
CompositorCommand UnprivilegedCommand(const std::string& program,
                                      std::vector<std::string> arguments);

class PrivateCompositor {
 public:
  // Why the compositor cannot be had here (a program missing), or empty when it can.
  static std::string MissingTools();

  // Starts sway in a fresh runtime folder, as nobody when the test runs as root (sway refuses
  // root), and waits until its IPC answers; throws when it does not.
  PrivateCompositor();
  ~PrivateCompositor();  // stops sway and removes its folder
  PrivateCompositor(const PrivateCompositor&) = delete;
  PrivateCompositor& operator=(const PrivateCompositor&) = delete;

  const std::string& name() const { return name_; }  // the WAYLAND_DISPLAY value, "wayland-1"
  const std::string& runtime_dir() const { return runtime_dir_; }
  const std::string& ipc_socket() const { return ipc_socket_; }
  pid_t pid() const { return process_->pid(); }

  // The variables that send a client here and nowhere else (DISPLAY removed), with the cursor
  // theme sway uses: transparent, so that screenshots never show the pointer.
  std::map<std::string, std::string> Environment() const;

  // Runs swaymsg against this compositor and returns what it printed.
  std::string Swaymsg(const std::vector<std::string>& arguments) const;

  // Sets the output's scale, with a mode of that many pixels a logical pixel, so the output stays
  // 1024 x 768 logical pixels; screenshots are taken at the output's own pixels from then on.
  void SetOutputScale(int scale);
  int output_scale() const { return output_scale_; }

  // The process's window as sway's layout tree describes it now, or nothing.
  std::optional<SwayWindow> WindowOf(pid_t pid) const;

  // What sway wrote on stderr so far.
  std::string Log() const { return process_->Stderr(); }

 private:
  std::string CursorFolder() const;
  std::map<std::string, std::string> SwayEnvironment() const;
  void WriteConfig() const;
  void Start();
  bool FindSockets();

  std::string runtime_dir_;
  std::string name_;
  std::string ipc_socket_;
  std::unique_ptr<ViewerProcess> process_;
  int output_scale_ = 1;
};
