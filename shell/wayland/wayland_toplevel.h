// The window's role on the desktop: an xdg-shell toplevel with its title, app id and fixed size,
// decorated by the compositor where it offers to, and by libdecor where it draws none.
#pragma once

#include <wayland-client.h>

#include "shell/wayland/handler_call.h"

struct xdg_wm_base;
struct xdg_surface;
struct xdg_toplevel;
struct zxdg_decoration_manager_v1;
struct zxdg_toplevel_decoration_v1;
struct libdecor;
struct libdecor_frame;
struct libdecor_configuration;

class WaylandToplevel {
 public:
  // Gives `surface` its role and asks for the first configure; the close request joins `calls`.
  // Without a decoration manager the decorations come from libdecor. Throws PlatformError.
  WaylandToplevel(wl_display* display, xdg_wm_base* shell, zxdg_decoration_manager_v1* decorations,
                  wl_surface* surface, HandlerCalls& calls);
  ~WaylandToplevel();
  WaylandToplevel(const WaylandToplevel&) = delete;
  WaylandToplevel& operator=(const WaylandToplevel&) = delete;

  // Whether the compositor has configured the window, so that it may show a picture.
  bool configured() const { return configured_; }

 private:
  void MakeOwnToplevel(xdg_wm_base* shell, zxdg_decoration_manager_v1* decorations);
  void MakeDecoratedFrame(wl_display* display);
  void ConfigureDecoratedFrame(libdecor_configuration* configuration);

  wl_surface* surface_;
  HandlerCalls& calls_;
  bool configured_ = false;
  xdg_surface* xdg_surface_ = nullptr;
  xdg_toplevel* toplevel_ = nullptr;
  zxdg_toplevel_decoration_v1* decoration_ = nullptr;
  libdecor* libdecor_ = nullptr;
  libdecor_frame* frame_ = nullptr;
};
