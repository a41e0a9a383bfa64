// The xdg-shell toplevel and the choice of who draws its decorations.
#include "shell/wayland/wayland_toplevel.h"

#include <cstdio>
#include <string>

#include "shell/backend_fallback.h"
#include "shell/picture_area.h"
#include "shell/platform_error.h"
#include "shell/wayland/window_identity.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

WaylandToplevel::WaylandToplevel(wl_display* display, xdg_wm_base* shell,
                                 zxdg_decoration_manager_v1* decorations, wl_surface* surface,
                                 HandlerCalls& calls, UndecoratedWindow undecorated)
    : display_(display), surface_(surface), calls_(calls) {
  if (decorations) {
    MakeOwnToplevel(shell, decorations);
  } else {
    Decorate(undecorated);
  }
}

WaylandToplevel::~WaylandToplevel() {
  DropOwnToplevel();
}

bool WaylandToplevel::configured() const {
  return frame_ ? frame_->configured() : configured_;
}

void WaylandToplevel::MakeOwnToplevel(xdg_wm_base* shell, zxdg_decoration_manager_v1* decorations) {
  static const xdg_surface_listener surface_listener = {
      .configure =
          [](void* self, xdg_surface*, std::uint32_t serial) {
            static_cast<WaylandToplevel*>(self)->Configure(serial);
          },
  };
  // The window keeps its one size whatever the compositor suggests.
  static const xdg_toplevel_listener toplevel_listener = {
      .configure = [](void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {},
      .close =
          [](void* self, xdg_toplevel*) {
            static_cast<WaylandToplevel*>(self)->calls_.push_back(
                {.kind = HandlerCall::Kind::EndProgram});
          },
      .configure_bounds = [](void*, xdg_toplevel*, std::int32_t, std::int32_t) {},
      .wm_capabilities = [](void*, xdg_toplevel*, wl_array*) {},
  };
  static const zxdg_toplevel_decoration_v1_listener decoration_listener = {
      .configure =
          [](void* self, zxdg_toplevel_decoration_v1*, std::uint32_t mode) {
            static_cast<WaylandToplevel*>(self)->client_side_asked_ =
                mode == ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE;
          },
  };
  xdg_surface_ = xdg_wm_base_get_xdg_surface(shell, surface_);
  xdg_surface_add_listener(xdg_surface_, &surface_listener, this);
  toplevel_ = xdg_surface_get_toplevel(xdg_surface_);
  xdg_toplevel_add_listener(toplevel_, &toplevel_listener, this);
  xdg_toplevel_set_title(toplevel_, WindowTitle());
  xdg_toplevel_set_app_id(toplevel_, kAppId);
  // One fixed size: tiling compositors float the window rather than stretch it.
  xdg_toplevel_set_min_size(toplevel_, kClientWidth, kClientHeight);
  xdg_toplevel_set_max_size(toplevel_, kClientWidth, kClientHeight);
  decoration_ = zxdg_decoration_manager_v1_get_toplevel_decoration(decorations, toplevel_);
  zxdg_toplevel_decoration_v1_add_listener(decoration_, &decoration_listener, this);
  zxdg_toplevel_decoration_v1_set_mode(decoration_, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
  wl_surface_commit(surface_);
}

void WaylandToplevel::DropOwnToplevel() {
  if (decoration_) zxdg_toplevel_decoration_v1_destroy(decoration_);
  if (toplevel_) xdg_toplevel_destroy(toplevel_);
  if (xdg_surface_) xdg_surface_destroy(xdg_surface_);
  decoration_ = nullptr;
  toplevel_ = nullptr;
  xdg_surface_ = nullptr;
}

// Without a plugin libdecor draws nothing: a window with no title bar cannot be moved or closed
// with the pointer, which the user hears of.
void WaylandToplevel::Decorate(UndecoratedWindow undecorated) {
  frame_.emplace(display_, surface_, calls_);
  if (!frame_->undecorated()) return;
  const std::string reason =
      "libdecor finds no plugin to draw the window's title bar with (Debian package "
      "libdecor-0-plugin-1-cairo)";
  if (undecorated == UndecoratedWindow::Refuse) {
    frame_.reset();
    throw UnfitBackend(reason);
  }
  std::fprintf(stderr, "qov: %s; the window has none\n", reason.c_str());
}

void WaylandToplevel::Configure(std::uint32_t serial) {
  // The decoration mode comes with the first configure: a window that must draw its own is made
  // anew by libdecor before it shows anything.
  if (!configured_ && client_side_asked_) return;
  xdg_surface_ack_configure(xdg_surface_, serial);
  // A later configure (focus, say) changes only what the compositor draws around the window,
  // which shows with the window's next commit: made now, since a stopped animation makes none.
  if (configured_) wl_surface_commit(surface_);
  configured_ = true;
}

void WaylandToplevel::Settle() {
  if (!frame_ && !configured_ && client_side_asked_) {
    DropOwnToplevel();
    // The viewer runs on this backend by now: too late to give way to another.
    Decorate(UndecoratedWindow::Accept);
  }
  if (frame_ && !frame_->failure().empty()) {
    throw PlatformError("the window's decorations failed: " + frame_->failure());
  }
}
