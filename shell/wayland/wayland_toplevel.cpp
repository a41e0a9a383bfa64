// The xdg-shell toplevel and its decorations.
#include "shell/wayland/wayland_toplevel.h"

#include <libdecor.h>

#include <string>

#include "shell/picture_area.h"
#include "shell/platform_error.h"
#include "shell/window_title.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace {

// The desktop entry's name, which desktops match windows to.
constexpr char kAppId[] = "org.qov.qov";

const std::string& Title() {
  static const std::string title(kWindowTitle);
  return title;
}

}  // namespace

WaylandToplevel::WaylandToplevel(wl_display* display, xdg_wm_base* shell,
                                 zxdg_decoration_manager_v1* decorations, wl_surface* surface,
                                 HandlerCalls& calls)
    : surface_(surface), calls_(calls) {
  if (decorations) {
    MakeOwnToplevel(shell, decorations);
  } else {
    MakeDecoratedFrame(display);
  }
}

WaylandToplevel::~WaylandToplevel() {
  if (frame_) libdecor_frame_unref(frame_);
  if (libdecor_) libdecor_unref(libdecor_);
  if (decoration_) zxdg_toplevel_decoration_v1_destroy(decoration_);
  if (toplevel_) xdg_toplevel_destroy(toplevel_);
  if (xdg_surface_) xdg_surface_destroy(xdg_surface_);
}

void WaylandToplevel::MakeOwnToplevel(xdg_wm_base* shell, zxdg_decoration_manager_v1* decorations) {
  static const xdg_surface_listener surface_listener = {
      .configure =
          [](void* self, xdg_surface* surface, std::uint32_t serial) {
            xdg_surface_ack_configure(surface, serial);
            static_cast<WaylandToplevel*>(self)->configured_ = true;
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
  xdg_surface_ = xdg_wm_base_get_xdg_surface(shell, surface_);
  xdg_surface_add_listener(xdg_surface_, &surface_listener, this);
  toplevel_ = xdg_surface_get_toplevel(xdg_surface_);
  xdg_toplevel_add_listener(toplevel_, &toplevel_listener, this);
  xdg_toplevel_set_title(toplevel_, Title().c_str());
  xdg_toplevel_set_app_id(toplevel_, kAppId);
  // One fixed size: tiling compositors float the window rather than stretch it.
  xdg_toplevel_set_min_size(toplevel_, kClientWidth, kClientHeight);
  xdg_toplevel_set_max_size(toplevel_, kClientWidth, kClientHeight);
  decoration_ = zxdg_decoration_manager_v1_get_toplevel_decoration(decorations, toplevel_);
  zxdg_toplevel_decoration_v1_set_mode(decoration_, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
  wl_surface_commit(surface_);
}

void WaylandToplevel::MakeDecoratedFrame(wl_display* display) {
  // libdecor's tables have reserved members that must stay empty.
  static libdecor_interface context_interface = [] {
    libdecor_interface callbacks{};
    // A fault in the decorations is not worth ending the viewer for.
    callbacks.error = [](libdecor*, libdecor_error, const char*) {};
    return callbacks;
  }();
  static libdecor_frame_interface frame_interface = [] {
    libdecor_frame_interface callbacks{};
    callbacks.configure = [](libdecor_frame*, libdecor_configuration* configuration, void* self) {
      static_cast<WaylandToplevel*>(self)->ConfigureDecoratedFrame(configuration);
    };
    callbacks.close = [](libdecor_frame*, void* self) {
      static_cast<WaylandToplevel*>(self)->calls_.push_back(
          {.kind = HandlerCall::Kind::EndProgram});
    };
    callbacks.commit = [](libdecor_frame*, void* self) {
      wl_surface_commit(static_cast<WaylandToplevel*>(self)->surface_);
    };
    callbacks.dismiss_popup = [](libdecor_frame*, const char*, void*) {};
    return callbacks;
  }();
  libdecor_ = libdecor_new(display, &context_interface);
  if (!libdecor_) throw PlatformError("cannot decorate the window (libdecor)");
  frame_ = libdecor_decorate(libdecor_, surface_, &frame_interface, this);
  if (!frame_) throw PlatformError("cannot decorate the window (libdecor)");
  libdecor_frame_set_title(frame_, Title().c_str());
  libdecor_frame_set_app_id(frame_, kAppId);
  libdecor_frame_set_min_content_size(frame_, kClientWidth, kClientHeight);
  libdecor_frame_set_max_content_size(frame_, kClientWidth, kClientHeight);
  libdecor_frame_unset_capabilities(
      frame_,
      static_cast<libdecor_capabilities>(LIBDECOR_ACTION_RESIZE | LIBDECOR_ACTION_FULLSCREEN));
  libdecor_frame_map(frame_);
}

void WaylandToplevel::ConfigureDecoratedFrame(libdecor_configuration* configuration) {
  libdecor_state* state = libdecor_state_new(kClientWidth, kClientHeight);
  libdecor_frame_commit(frame_, state, configuration);
  libdecor_state_free(state);
  configured_ = true;
}
