// The native X11 window, spoken to directly through XCB on the program's one thread.
#pragma once

#include <xcb/xcb.h>

#include <memory>
#include <optional>
#include <string>

#include "frames/frame_set_switch.h"
#include "shell/handler_call.h"
#include "shell/primary_button.h"
#include "shell/refresh_pictures.h"
#include "shell/window_system.h"
#include "shell/x11/desktop_settings.h"
#include "shell/x11/refresh_pacer.h"
#include "shell/x11/x11_atoms.h"
#include "shell/x11/x11_canvas.h"
#include "shell/x11/x11_keyboard.h"
#include "shell/x11/x11_pixel_store.h"
#include "shell/x11/x11_refresh_signal.h"
#include "shell/x11/x11_reply.h"

class X11WindowSystem final : public WindowSystem {
 public:
  // Connects to the display named by DISPLAY and creates the window, unmapped, with the blank
  // picture area; throws PlatformError on failure.
  X11WindowSystem();
  ~X11WindowSystem() override;
  X11WindowSystem(const X11WindowSystem&) = delete;
  X11WindowSystem& operator=(const X11WindowSystem&) = delete;

  std::span<std::uint32_t> AllocatePixels(std::size_t count) override;
  void ToDisplayFormat(std::span<std::uint32_t> pixels) override;
  int PictureScale() override { return scale_; }
  void Attach(QOV& window) override { viewer_ = &window; }
  void ShowWindow() override;
  void Present(const Picture& picture) override;
  void ShowRun(const TickRun& run, const std::array<const Picture*, kFrameCount>& frames) override;
  Clock::time_point WaitForInput() override;
  void DispatchPending(QOV& window) override;
  Clock::time_point Now() override;
  void WaitUntil(Clock::time_point deadline) override;
  [[noreturn]] void End() override;

 private:
  void CreateWindow(const Box& place);
  void SetWindowProperties();
  void FinishSetUp();
  // Takes the desktop's settings: the double-click limits now; a scale that calls for the other
  // frame set starts the switch to it.
  void TakeDesktopSettings(const DesktopSettings& settings);
  // The double-click limits in logical pixels, from the settings and the scale in use.
  void SetClickLimits();
  // Decodes the next frame of the set being switched to; once all are, the window's frame table
  // takes the set, and the window takes the set's size and draws it from the next picture on.
  // False where no switch goes on.
  bool ContinueSwitch();
  void FinishSwitch();
  // Fixes the window's size: a window manager keeps it.
  void SetSizeHints(int width, int height);
  void EndStartupNotification();

  // Takes every event that has arrived (from the connection itself too, where asked): the window's
  // own duties are done at once, input and the close command become handler calls that wait in
  // arrival order for the next DispatchPending. True if any had arrived.
  bool ReadEvents(bool from_connection = true);
  void TakeEvent(const xcb_generic_event_t& event);
  void TakeMotion(const xcb_motion_notify_event_t& motion);
  void TakeButton(const xcb_button_press_event_t& event);
  void TakeClientMessage(const xcb_client_message_event_t& message);
  void AnswerPing(const xcb_client_message_event_t& ping);
  void Draw(const std::optional<RefreshPacer::Drawing>& drawing);
  // Offers the picture to draw now, where the window can be seen; with a drawing made since the
  // last refresh, it waits for the next, and which picture it is is chosen then.
  // `at_refresh`: word of a refresh has come, which draws the picture offered.
  void OfferCurrent(Clock::time_point now, bool at_refresh = false);
  bool Hidden() const { return !mapped_ || obscured_; }
  // Nothing is drawn where nobody sees it, nor while the window has not yet taken a new size.
  bool MayDraw() const { return !Hidden() && !resizing_until_; }
  // Sleeps on the connection until the deadline, or where `until_input` until input waits for the
  // pump, doing the window's duties and drawing the pictures as the refreshes come.
  void Wait(Clock::time_point deadline, bool until_input);
  // When the wait must end at the latest to draw: the waiting picture's due time, or while none
  // waits the moment the next picture becomes current.
  Clock::time_point NextDrawing(Clock::time_point now) const;
  void TakeVisibility(const xcb_generic_event_t& event);
  void ThrowIfConnectionLost();

  xcb_connection_t* connection_ = nullptr;
  const xcb_screen_t* screen_ = nullptr;
  int screen_number_ = 0;
  int scale_ = 1;  // display pixels a logical pixel takes, each way
  X11Atoms atoms_{};
  xcb_window_t window_ = 0;
  PixelFormat format_;
  DesktopSettings settings_;  // as last read
  QOV* viewer_ = nullptr;
  std::unique_ptr<X11PixelStore> pixels_;  // the frame set's in use
  // The set of another scale, while it is decoded, and the memory it is decoded into.
  std::optional<FrameSetSwitch> switch_;
  std::unique_ptr<X11PixelStore> next_pixels_;
  // Asked for the new set's size, which has not yet been taken: until it has, or until this time
  // at the latest, should no word of it come.
  std::optional<Clock::time_point> resizing_until_;
  std::optional<X11Canvas> canvas_;
  std::optional<X11RefreshSignal> refresh_;
  RefreshPacer pacer_{{X11RefreshSignal::kUnknownInterval, X11RefreshSignal::kUnknownInterval}};
  std::optional<X11Keyboard> keyboard_;  // made at the first event pump, after the first picture
  std::optional<RefreshPictures> pictures_;  // what each drawing shows
  bool mapped_ = true;     // the first picture goes out with the request that maps the window
  bool obscured_ = false;  // wholly covered by other windows
  HandlerCalls calls_;
  std::string startup_id_;
  PrimaryButton primary_;
};
