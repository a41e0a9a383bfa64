// A headless mutter of a test's own, with no X server: decorations drawn by libdecor in the
// client, input through mutter's RemoteDesktop interface and screenshots through its ScreenCast
// interface, read from PipeWire with GStreamer. mutter lists no windows: a window is found by
// its picture.
#pragma once

#include "tests/e2e/wayland/desktop_compositor.h"

class PrivateMutter final : public DesktopCompositor {
 public:
  // Why mutter cannot be had here, or empty when it can.
  static std::string MissingTools();

  // Starts PipeWire, its session manager and mutter, and opens a remote desktop session whose
  // screen cast records the one monitor; throws when it cannot.
  PrivateMutter();

  Capture Screenshot() override;
  std::optional<DesktopWindow> WindowOf(pid_t pid) override;
  void MoveTo(int x, int y) override;
  void Button(std::uint32_t button, bool down) override;
  void Key(std::uint32_t key, bool down) override;

 private:
  void StartPipeWire();
  void OpenRemoteDesktop();

  std::string remote_session_;  // object paths
  std::string stream_;
  std::uint32_t node_ = 0;  // the PipeWire node of the monitor's stream
};
