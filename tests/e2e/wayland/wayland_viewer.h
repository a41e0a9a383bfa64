// A viewer started in a private compositor, with its window found in sway's tree and its picture
// readable as a frame number.
#pragma once

#include <chrono>
#include <map>
#include <string>

#include "tests/e2e/viewer_process.h"
#include "tests/e2e/wayland/private_compositor.h"
#include "tests/e2e/wayland/sway_tree.h"

using namespace std::chrono_literals;

class WaylandViewer {
 public:
  // Starts the viewer with the compositor's variables and `environment` on top, and returns once
  // its window shows frame 1 (playback has begun); throws when that does not come within 5 s.
  explicit WaylandViewer(const PrivateCompositor& compositor,
                         const std::map<std::string, std::string>& environment = {});

  // The window as sway describes it now.
  SwayWindow Window() const;
  // Output coordinates of a pixel of the picture (not of the sunken edge).
  int ScreenX(int px) const;
  int ScreenY(int py) const;

  int ShownFrame() const;  // the frame on screen now, or -1
  // Polls the screen until it shows the frame; false after the timeout.
  bool WaitForFrame(int frame, std::chrono::milliseconds timeout) const;
  // Polls until the window shows a frame other than `frame`; returns it, or -1 after the timeout.
  int WaitForFrameOtherThan(int frame, std::chrono::milliseconds timeout) const;
  // Polls until the window shows the same frame for `quiet`; returns it, or -1 after the timeout.
  int WaitForStableFrame(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout) const;
  // Polls until the picture moved on in the cycle `count` times (to another frame, or to a mix of
  // frames centred elsewhere), or the timeout passed.
  void WaitForChanges(int count, std::chrono::milliseconds timeout) const;

  // Asks the window to close, as sway's kill command does (xdg_toplevel.close).
  void RequestClose() const;

  const PrivateCompositor& compositor;
  ViewerProcess process;
  SwayWindow window;  // as it was when it appeared
};
