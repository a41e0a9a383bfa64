// The native Wayland window, spoken to directly through libwayland-client on the program's one
// thread.
#pragma once

#include <wayland-client.h>

#include <memory>
#include <optional>
#include <string>

#include "frames/frame_set_switch.h"
#include "shell/handler_call.h"
#include "shell/refresh_pictures.h"
#include "shell/wayland/wayland_canvas.h"
#include "shell/wayland/wayland_input.h"
#include "shell/wayland/wayland_outputs.h"
#include "shell/wayland/wayland_toplevel.h"
#include "shell/window_system.h"

struct wp_fractional_scale_manager_v1;
struct wp_fractional_scale_v1;
struct wp_viewporter;
struct xdg_activation_v1;
struct xdg_wm_base;
struct zxdg_decoration_manager_v1;
class DecoratedFrame;

class WaylandWindowSystem final : public WindowSystem {
 public:
  // Connects to the compositor named by WAYLAND_DISPLAY and gives the window its role; throws
  // PlatformError on failure, UnfitBackend where the window would have no title bar and that is
  // refused.
  explicit WaylandWindowSystem(UndecoratedWindow undecorated);
  ~WaylandWindowSystem() override;
  WaylandWindowSystem(const WaylandWindowSystem&) = delete;
  WaylandWindowSystem& operator=(const WaylandWindowSystem&) = delete;

  int PictureScale() override { return scale_.frame_scale; }
  void Attach(QOV& window) override { window_ = &window; }
  std::span<std::uint32_t> AllocatePixels(std::size_t count) override;
  PictureRoom AllocateWhole(Box size) override;
  void ToDisplayFormat(std::span<std::uint32_t> pixels) override;
  void ShowWindow() override;
  void Present(const Picture& picture) override;
  void ShowRun(const TickRun& run, const std::array<const Picture*, kFrameCount>& frames) override;
  Clock::time_point WaitForInput() override;
  void DispatchPending(QOV& window) override;
  Clock::time_point Now() override;
  void WaitUntil(Clock::time_point deadline) override;
  [[noreturn]] void End() override;

 private:
  struct Globals {
    wl_compositor* compositor = nullptr;
    wl_subcompositor* subcompositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* shell = nullptr;
    zxdg_decoration_manager_v1* decorations = nullptr;
    xdg_activation_v1* activation = nullptr;
    wp_viewporter* viewporter = nullptr;
    wp_fractional_scale_manager_v1* fractional_scale = nullptr;
  };
  static const wl_registry_listener kRegistryListener;
  static const wl_surface_listener kSurfaceListener;

  void Connect();
  void Bind(std::uint32_t name, const std::string& interface, std::uint32_t version);
  void RequireGlobals() const;
  // The scale to start at, from what the compositor says before the window is shown.
  SurfaceScale StartingScale();
  // Follows the compositor's word on the window's scale as it comes. Where it calls for the other
  // frame set, that set is decoded a frame at a time by ContinueSwitch while the one in use stays
  // on screen, so that the picture never shows parts of both.
  void FollowScale();
  // Decodes the next frame of the set being switched to; once all are, the window's frame table
  // takes the set and the window draws at the new scale from the next picture on. False where no
  // switch goes on.
  bool ContinueSwitch();
  void EndLaunchFeedback();
  // Sleeps on the connection until the deadline, or where `until_input` until input waits for the
  // pump, doing the window's duties (a change of scale among them) and handing the compositor the
  // picture current whenever it is ready for one.
  void Wait(Clock::time_point deadline, bool until_input);
  // Hands the compositor the picture to show now, where it is ready for one.
  void ShowChosen(Clock::time_point now);
  // Reads what the compositor has sent, waiting for it until `until` (for ever where none is
  // given). Its events are taken at once: the window's own duties are done and input joins the
  // handler calls.
  void ReadEvents(std::optional<Clock::time_point> until);
  void ReadEventsDirectly(std::optional<Clock::time_point> until);
  void ReadEventsThroughLibdecor(DecoratedFrame& frame, std::optional<Clock::time_point> until);
  // Sends what is queued; false where some is left for when the socket is writable again. Where
  // `reading` was prepared, it is cancelled before a failure is thrown.
  bool FlushWhatFits(bool reading);
  // The one wait: until `fd` is readable (or writable, where `unsent`) or the time is up; true
  // where there is something to read.
  bool Wait(int fd, std::optional<Clock::time_point> until, bool unsent) const;
  void Flush();
  [[noreturn]] void ThrowWhyConnectionEnded();
  [[noreturn]] void ThrowConnectionLost() const;

  struct Disconnect {
    void operator()(wl_display* display) const { wl_display_disconnect(display); }
  };

  // The connection goes last, after everything made on it.
  std::unique_ptr<wl_display, Disconnect> connection_;
  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  Globals globals_;
  HandlerCalls calls_;
  std::string activation_token_;  // the launcher's, until the first picture is up
  WaylandInput input_{calls_};
  WaylandOutputs outputs_;
  std::optional<int> preferred_scale_;  // the compositor's fractional scale, once it has said one
  wp_fractional_scale_v1* fractional_scale_ = nullptr;
  SurfaceScale scale_;
  QOV* window_ = nullptr;
  std::optional<FrameSetSwitch> switch_;  // to the other frame set, while it is decoded
  SurfaceScale switching_to_;
  std::optional<WaylandCanvas> canvas_;
  std::optional<RefreshPictures> pictures_;  // what each picture handed to the compositor shows
  std::optional<WaylandToplevel> toplevel_;
};
