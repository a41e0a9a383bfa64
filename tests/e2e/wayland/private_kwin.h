// A headless KWin of a test's own: a copy of its binary on a virtual output, decorations drawn by
// the server (Breeze), input through KWin's fake-input protocol, screenshots through its
// ScreenShot2 interface and the window list through its scripting.
#pragma once

#include "tests/e2e/wayland/desktop_compositor.h"

struct wl_display;
struct wl_proxy;

class PrivateKWin final : public DesktopCompositor {
 public:
  // Why KWin cannot be had here, or empty when it can.
  static std::string MissingTools();

  // Starts KWin with `arguments` added to its own (`--scale 1.5`, say), waits until its socket
  // and D-Bus interfaces are up, and makes its fake input device; throws when it cannot.
  explicit PrivateKWin(const std::vector<std::string>& arguments = {});
  ~PrivateKWin() override;

  Capture Screenshot() override;
  // The whole output in its own pixels: at a scale of 1.5, one and a half for each logical pixel.
  Capture NativeScreenshot();
  std::optional<DesktopWindow> WindowOf(pid_t pid) override;
  void MoveTo(int x, int y) override;
  void Button(std::uint32_t button, bool down) override;
  void Key(std::uint32_t key, bool down) override;

 private:
  void ConnectFakeInput();
  void Send();
  Capture CaptureWorkspace(bool native_resolution);

  int scripts_loaded_ = 0;
  wl_display* input_display_ = nullptr;
  wl_proxy* fake_input_ = nullptr;
};
