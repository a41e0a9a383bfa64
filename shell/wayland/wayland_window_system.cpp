// The Wayland window: connection and globals, the wait between ticks with the window's own
// duties, and the routing of input to the handlers.
#include "shell/wayland/wayland_window_system.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "fractional-scale-v1-client-protocol.h"
#include "frames/frame_set.h"
#include "shell/platform_error.h"
#include "shell/process_setup.h"
#include "shell/qov.h"
#include "shell/wait_time.h"
#include "shell/wayland/decorated_frame.h"
#include "viewporter-client-protocol.h"
#include "xdg-activation-v1-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace {

// libwayland would otherwise write its own complaints on stderr; failures reach the user as
// the viewer's one line instead.
void Silence(const char*, va_list) {}

std::string CompositorName() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  return name ? name : "";
}

constexpr auto kAssumedRefresh = std::chrono::nanoseconds(16'666'667);

// Answers the compositor's liveness check at once, even in the middle of a pause.
const xdg_wm_base_listener kShellListener = {
    .ping = [](void*, xdg_wm_base* shell,
               std::uint32_t serial) { xdg_wm_base_pong(shell, serial); },
};

}  // namespace

const wl_registry_listener WaylandWindowSystem::kRegistryListener = {
    .global =
        [](void* self, wl_registry*, std::uint32_t name, const char* interface,
           std::uint32_t version) {
          static_cast<WaylandWindowSystem*>(self)->Bind(name, interface, version);
        },
    .global_remove =
        [](void* data, wl_registry*, std::uint32_t name) {
          auto& self = *static_cast<WaylandWindowSystem*>(data);
          self.input_.RemoveSeat(name);
          self.outputs_.Remove(name);
        },
};

const wl_surface_listener WaylandWindowSystem::kSurfaceListener = {
    .enter =
        [](void* self, wl_surface*, wl_output* output) {
          static_cast<WaylandWindowSystem*>(self)->outputs_.Enter(output);
        },
    .leave =
        [](void* self, wl_surface*, wl_output* output) {
          static_cast<WaylandWindowSystem*>(self)->outputs_.Leave(output);
        },
};

namespace {

const wp_fractional_scale_v1_listener kFractionalScaleListener = {
    .preferred_scale =
        [](void* preferred, wp_fractional_scale_v1*, std::uint32_t scale) {
          *static_cast<std::optional<int>*>(preferred) = static_cast<int>(scale);
        },
};

}  // namespace

WaylandWindowSystem::WaylandWindowSystem(UndecoratedWindow undecorated) {
  // A launcher that shows a busy indication hands over a token. Older launchers use the X11
  // variable.
  for (const char* variable : {"DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN"}) {
    if (const char* token = std::getenv(variable); token && *token) activation_token_ = token;
  }
  Connect();
  scale_ = StartingScale();
  canvas_.emplace(globals_.compositor, globals_.subcompositor, globals_.shm, globals_.viewporter,
                  scale_);
  wl_surface_add_listener(canvas_->surface(), &kSurfaceListener, this);
  pictures_.emplace(*canvas_);
  // A fractional scale is only of use where a viewport can shrink the detailed frames to it.
  if (globals_.fractional_scale && globals_.viewporter) {
    fractional_scale_ = wp_fractional_scale_manager_v1_get_fractional_scale(
        globals_.fractional_scale, canvas_->surface());
    wp_fractional_scale_v1_add_listener(fractional_scale_, &kFractionalScaleListener,
                                        &preferred_scale_);
  }
  input_.Attach(globals_.compositor, globals_.shm, canvas_->surface());
  input_.SetCursorScale(CursorScale(std::nullopt, outputs_.WindowScale()));
  // The first configure is asked for now and arrives while frame 0 is decoded.
  toplevel_.emplace(display_, globals_.shell, globals_.decorations, canvas_->surface(), calls_,
                    undecorated);
  Flush();
  // The launch is this process's alone, now that the window is this backend's.
  for (const char* variable : {"DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN"}) unsetenv(variable);
  EndOnTerminationSignals();
  WakeOnTime();
}

WaylandWindowSystem::~WaylandWindowSystem() {
  if (fractional_scale_) wp_fractional_scale_v1_destroy(fractional_scale_);
}

void WaylandWindowSystem::Connect() {
  wl_log_set_handler_client(Silence);
  connection_.reset(wl_display_connect(nullptr));
  display_ = connection_.get();
  if (!display_) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const bool needs_runtime = CompositorName().front() != '/';
    throw PlatformError("cannot connect to the Wayland compositor '" + CompositorName() + "': " +
                        (needs_runtime && (!runtime || *runtime != '/')
                             ? "XDG_RUNTIME_DIR is not set to a folder"
                             : std::strerror(errno)));
  }
  registry_ = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_, &kRegistryListener, this);
  if (wl_display_roundtrip(display_) < 0) ThrowConnectionLost();
  RequireGlobals();
}

void WaylandWindowSystem::Bind(std::uint32_t name, const std::string& interface,
                               std::uint32_t version) {
  const auto bind = [&](const wl_interface& type, std::uint32_t highest) {
    return wl_registry_bind(registry_, name, &type, std::min(version, highest));
  };
  if (interface == wl_compositor_interface.name) {
    // Version 4 damages in buffer coordinates.
    if (version >= 4)
      globals_.compositor = static_cast<wl_compositor*>(bind(wl_compositor_interface, 4));
  } else if (interface == wl_subcompositor_interface.name) {
    globals_.subcompositor = static_cast<wl_subcompositor*>(bind(wl_subcompositor_interface, 1));
  } else if (interface == wl_shm_interface.name) {
    globals_.shm = static_cast<wl_shm*>(bind(wl_shm_interface, 1));
  } else if (interface == xdg_wm_base_interface.name) {
    globals_.shell = static_cast<xdg_wm_base*>(bind(xdg_wm_base_interface, 1));
    xdg_wm_base_add_listener(globals_.shell, &kShellListener, this);
  } else if (interface == zxdg_decoration_manager_v1_interface.name) {
    globals_.decorations =
        static_cast<zxdg_decoration_manager_v1*>(bind(zxdg_decoration_manager_v1_interface, 1));
  } else if (interface == xdg_activation_v1_interface.name) {
    globals_.activation = static_cast<xdg_activation_v1*>(bind(xdg_activation_v1_interface, 1));
  } else if (interface == wl_seat_interface.name) {
    input_.AddSeat(registry_, name, version);
  } else if (interface == wl_output_interface.name) {
    outputs_.Add(registry_, name, version);
  } else if (interface == wp_viewporter_interface.name) {
    globals_.viewporter = static_cast<wp_viewporter*>(bind(wp_viewporter_interface, 1));
  } else if (interface == wp_fractional_scale_manager_v1_interface.name) {
    globals_.fractional_scale = static_cast<wp_fractional_scale_manager_v1*>(
        bind(wp_fractional_scale_manager_v1_interface, 1));
  }
}

void WaylandWindowSystem::RequireGlobals() const {
  const char* missing = !globals_.compositor      ? "wl_compositor (version 4)"
                        : !globals_.subcompositor ? "wl_subcompositor"
                        : !globals_.shm           ? "wl_shm"
                        : !globals_.shell         ? "xdg_wm_base"
                                                  : nullptr;
  if (missing) {
    throw PlatformError("the Wayland compositor '" + CompositorName() + "' offers no " + missing);
  }
}

// The outputs' scales come after they are bound: one more round trip where there are any. Where
// they differ, the largest wins until the window is on one of them: a picture too detailed for
// its output is only shrunk, never enlarged.
SurfaceScale WaylandWindowSystem::StartingScale() {
  if (!outputs_.empty() && wl_display_roundtrip(display_) < 0) ThrowConnectionLost();
  return ChooseSurfaceScale(std::nullopt, outputs_.WindowScale());
}

void WaylandWindowSystem::FollowScale() {
  const int output_scale = outputs_.WindowScale();
  input_.SetCursorScale(CursorScale(preferred_scale_, output_scale));
  const SurfaceScale wanted = ChooseSurfaceScale(preferred_scale_, output_scale);
  if (wanted.frame_scale != scale_.frame_scale && window_) {
    if (!switch_ || switch_->scale() != wanted.frame_scale) {
      switch_.emplace(BuiltInFrameRecords(wanted.frame_scale), wanted.frame_scale,
                      canvas_->NextSet(wanted.frame_scale));
    }
    switching_to_ = wanted;
    return;
  }
  // Back to the set in use before the other was done: it is let go.
  if (switch_) {
    switch_.reset();
    canvas_->DropNextSet();
  }
  if (wanted != scale_) {
    canvas_->Rescale(wanted);
    scale_ = wanted;
  }
}

bool WaylandWindowSystem::ContinueSwitch() {
  if (!switch_) return false;
  if (!switch_->decoded()) {
    switch_->DecodeNext();
    return true;
  }
  window_->ReplaceFrames(switch_->Take());
  switch_.reset();
  canvas_->Rescale(switching_to_);
  scale_ = switching_to_;
  return true;
}

std::span<std::uint32_t> WaylandWindowSystem::AllocatePixels(std::size_t count) {
  return canvas_->AllocatePixels(count);
}

PictureRoom WaylandWindowSystem::AllocateWhole(Box size) {
  return canvas_->AllocateWhole(size);
}

void WaylandWindowSystem::ToDisplayFormat(std::span<std::uint32_t> pixels) {
  canvas_->ToDisplayFormat(pixels);
}

// The window appears with its first picture: a Wayland surface has no content before.
void WaylandWindowSystem::ShowWindow() {}

void WaylandWindowSystem::Present(const Picture& picture) {
  while (!toplevel_->configured()) ReadEvents(std::nullopt);
  const auto now = Clock::now();
  pictures_->runs().ShowStill(picture, now);
  ShowChosen(now);
  if (!activation_token_.empty()) EndLaunchFeedback();
  Flush();
}

// Activating the window with the launcher's token tells the compositor the launch is done.
void WaylandWindowSystem::EndLaunchFeedback() {
  if (globals_.activation) {
    xdg_activation_v1_activate(globals_.activation, activation_token_.c_str(), canvas_->surface());
  }
  activation_token_.clear();
}

void WaylandWindowSystem::DispatchPending(QOV& window) {
  // Repeats that fell due first, so that a release read now does not take them back.
  input_.RepeatKeys(Clock::now());
  ReadEvents(Clock::now());
  FollowScale();
  MakeHandlerCalls(calls_, window);
}

WindowSystem::Clock::time_point WaylandWindowSystem::Now() {
  return Clock::now();
}

void WaylandWindowSystem::ShowRun(const TickRun& run,
                                  const std::array<const Picture*, kFrameCount>& frames) {
  pictures_->Show(run, frames);
}

void WaylandWindowSystem::ShowChosen(Clock::time_point now) {
  if (!canvas_->ready()) return;
  const Picture* picture = pictures_->Choose(now, canvas_->shown());
  if (!picture) return;
  canvas_->Show(*picture);
  if (canvas_->ready()) return;  // nothing new to show
  pictures_->Drawn(now);
  Flush();
}

WindowSystem::Clock::time_point WaylandWindowSystem::WaitForInput() {
  Wait(Clock::time_point::max(), /*until_input=*/true);
  return Clock::now();
}

void WaylandWindowSystem::WaitUntil(Clock::time_point deadline) {
  Wait(deadline, /*until_input=*/false);
}

// Wakes for what the compositor sends and for a held key's repeats, so the window's duties are done
// and input keeps its place in line. The compositor says when it is ready for the next picture;
// until then nothing is drawn, so a window it does not show draws nothing.
void WaylandWindowSystem::Wait(Clock::time_point deadline, bool until_input) {
  for (;;) {
    FollowScale();
    const auto now = Clock::now();
    input_.RepeatKeys(now);
    if (toplevel_->configured()) ShowChosen(now);
    if (until_input && !calls_.empty()) return;
    if (now >= deadline) return;
    // Time to spare goes to a new frame set, a piece at a time; what arrived meanwhile is read at
    // once after each.
    if (ContinueSwitch() || pictures_->ContinueStudy()) {
      ReadEvents(Clock::now());
      continue;
    }
    auto wake = std::min(deadline, input_.NextRepeat().value_or(deadline));
    // The compositor's word comes only with a new picture: while none is needed, the viewer's own
    // clock stands in for its refreshes, at 60 a second.
    if (canvas_->ready()) {
      wake = std::min(wake, pictures_->NextLook(now, canvas_->shown(), kAssumedRefresh));
    }
    ReadEvents(wake == Clock::time_point::max() ? std::nullopt : std::optional(wake));
  }
}

void WaylandWindowSystem::ReadEvents(std::optional<Clock::time_point> until) {
  if (DecoratedFrame* frame = toplevel_ ? toplevel_->decorated_frame() : nullptr) {
    ReadEventsThroughLibdecor(*frame, until);
  } else {
    ReadEventsDirectly(until);
  }
  if (toplevel_) toplevel_->Settle();
}

void WaylandWindowSystem::ReadEventsDirectly(std::optional<Clock::time_point> until) {
  while (wl_display_prepare_read(display_) != 0) {
    if (wl_display_dispatch_pending(display_) < 0) ThrowConnectionLost();
  }
  const bool unsent = !FlushWhatFits(/*reading=*/true);
  if (Wait(wl_display_get_fd(display_), until, unsent)) {
    if (wl_display_read_events(display_) < 0) ThrowConnectionLost();
  } else {
    wl_display_cancel_read(display_);
  }
  if (wl_display_dispatch_pending(display_) < 0) ThrowConnectionLost();
}

// libdecor reads and dispatches the connection while it draws the decorations. What had come
// already is dispatched first: where that was anything, the caller looks again at what it waits
// for before any wait, which would otherwise sleep past events read already.
void WaylandWindowSystem::ReadEventsThroughLibdecor(DecoratedFrame& frame,
                                                    std::optional<Clock::time_point> until) {
  const auto dispatch = [&] {
    const int dispatched = frame.Dispatch();
    if (dispatched < 0) ThrowWhyConnectionEnded();
    if (wl_display_get_error(display_) != 0) ThrowConnectionLost();
    return dispatched;
  };
  const bool dispatched = dispatch() > 0;
  const bool unsent = !FlushWhatFits(/*reading=*/false);
  if (dispatched) return;
  Wait(frame.fd(), until, unsent);
  dispatch();
}

bool WaylandWindowSystem::FlushWhatFits(bool reading) {
  if (wl_display_flush(display_) >= 0) return true;
  if (errno == EAGAIN) return false;
  if (reading) wl_display_cancel_read(display_);
  ThrowWhyConnectionEnded();
}

bool WaylandWindowSystem::Wait(int fd, std::optional<Clock::time_point> until, bool unsent) const {
  pollfd connection{fd, short(POLLIN | (unsent ? POLLOUT : 0)), 0};
  timespec timeout{};
  if (until) timeout = ToTimespec(std::max(*until - Clock::now(), Clock::duration::zero()));
  return ppoll(&connection, 1, until ? &timeout : nullptr, nullptr) > 0 &&
         (connection.revents & (POLLIN | POLLERR | POLLHUP));
}

void WaylandWindowSystem::Flush() {
  while (wl_display_flush(display_) < 0) {
    if (errno != EAGAIN) ThrowWhyConnectionEnded();
    // The compositor is behind in reading; wait until it takes more.
    pollfd connection{wl_display_get_fd(display_), POLLOUT, 0};
    poll(&connection, 1, -1);
  }
}

// A compositor that refused a request says why before it hangs up: that is read first.
void WaylandWindowSystem::ThrowWhyConnectionEnded() {
  if (errno == EPIPE) wl_display_dispatch(display_);
  ThrowConnectionLost();
}

void WaylandWindowSystem::ThrowConnectionLost() const {
  const wl_interface* interface = nullptr;
  std::uint32_t id = 0;
  if (wl_display_get_error(display_) == EPROTO) {
    const std::uint32_t code = wl_display_get_protocol_error(display_, &interface, &id);
    throw PlatformError(std::string("the Wayland compositor refused a request (") +
                        (interface ? interface->name : "unknown") + " error " +
                        std::to_string(code) + ")");
  }
  throw PlatformError("lost the connection to the Wayland compositor");
}

void WaylandWindowSystem::End() {
  // The exit closes the connection, and with it the compositor takes the window away at once.
  std::_Exit(0);
}
