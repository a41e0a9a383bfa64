// The narrow seam between the viewer and a windowing system: the native X11 window, the native
// Wayland window, or a scripted fake.
#pragma once

#include <array>
#include <chrono>

#include "shell/picture.h"
#include "shell/pixel_store.h"
#include "shell/tick_run.h"

class QOV;

// The window system is also where the frames' pixels live, so that it can show them without
// copying them first.
class WindowSystem : public PixelStore {
 public:
  using Clock = std::chrono::steady_clock;

  virtual ~WindowSystem() = default;

  // How many display pixels a picture pixel takes on this display, 1 or 2: which frame set to show.
  virtual int PictureScale() { return 1; }

  // The window whose frame table a change of display scale fills with the other set; told once,
  // by the window as it is made.
  virtual void Attach(QOV& /*window*/) {}

  // Shows the window; its first activation follows at once.
  virtual void ShowWindow() = 0;

  // Puts the picture in the picture area, on screen at once. A picture drawn over a base needs
  // only its box redrawn, and the box of the picture it replaces.
  virtual void Present(const Picture& picture) = 0;

  // From run.start on, and until the next run or picture, the picture area shows the run's frames
  // (pictures of `frames`), one a tick. A picture shown by Present starts such a run of one frame.
  virtual void ShowRun(const TickRun& run,
                       const std::array<const Picture*, kFrameCount>& frames) = 0;

  // Sleeps until input waits for the event pump (or anything else that the pump takes up), and
  // returns when it came; returns at once where something waits already. The window's own duties
  // are done meanwhile.
  virtual Clock::time_point WaitForInput() = 0;

  // Routes every event already pending to the window's handlers, then returns without waiting.
  virtual void DispatchPending(QOV& window) = 0;

  // Reads the monotonic clock.
  virtual Clock::time_point Now() = 0;

  // Sleeps until the deadline. Events that arrive meanwhile are queued, never dispatched.
  virtual void WaitUntil(Clock::time_point deadline) = 0;

  // Closes the window and ends the process with status 0.
  [[noreturn]] virtual void End() = 0;
};
